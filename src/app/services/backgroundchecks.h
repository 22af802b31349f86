// The two kinds of background work the main window and the update dialog start: the update check and the
// hourly message synchronisation. Their results come back as queued signals on the object's own thread, so
// the windows connected to them are only ever touched there; once the object is gone (or stopped) no result
// reaches anything.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

#include "app/core/atualizacao.h"
#include "app/core/backgroundwork.h"
#include "app/core/caixaentrada.h"

Q_DECLARE_METATYPE(quelvar::TVerificacaoPtr)

namespace quelvar {

// Lets a worker thread post to an object only while the object accepts it: closing waits for a post under
// way, and afterwards nothing is posted.
class TPostGate {
public:
  explicit TPostGate(QObject* ATarget) : FTarget(ATarget) {}
  // Runs AWork on the target's thread, unless the gate is closed.
  template <class F>
  void Post(F&& AWork) {
    std::lock_guard lock(FMutex);
    if (FTarget != nullptr) QMetaObject::invokeMethod(FTarget, std::forward<F>(AWork), Qt::QueuedConnection);
  }
  void Close() {
    std::lock_guard lock(FMutex);
    FTarget = nullptr;
  }

private:
  std::mutex FMutex;
  QObject* FTarget;
};

// One update check at a time on a thread of its own; Verificado carries its immutable result.
class TVerificadorAtualizacao : public QObject {
  Q_OBJECT
public:
  explicit TVerificadorAtualizacao(QObject* AParent = nullptr);
  // Cancels a running check and waits a little for it; its result is dropped.
  ~TVerificadorAtualizacao() override;

  // Starts a check; a running one is cancelled first and its result never arrives ("Tentar novamente").
  void Verificar();
  // Cancels the running check; no result arrives for it.
  void Cancelar();
  bool Verificando() const { return FRunning; }

signals:
  // On this object's thread. A failed check comes as Falhou with its text.
  void Verificado(quelvar::TVerificacaoPtr AResultado);

private:
  struct TCheck;
  void StopCurrent();

  std::shared_ptr<TPostGate> FGate;
  std::shared_ptr<TCheck> FCurrent;
  bool FRunning = false;
};

// The main window's hourly message synchronisation: runs at once, then an hour after each run ended.
class TMensagensJobRunner : public QObject {
  Q_OBJECT
public:
  explicit TMensagensJobRunner(QObject* AParent = nullptr);
  // Stop.
  ~TMensagensJobRunner() override;

  void Start(std::chrono::milliseconds APeriod = std::chrono::seconds(TMensagens::kPeriodoSegundos));
  // Stops the runner: waits up to ALimit for a run under way (which is cancelled); afterwards no signal
  // comes, whether or not the run ended in time.
  void Stop(std::chrono::milliseconds ALimit = std::chrono::seconds(3));
  bool Running() const { return FRunner.Running(); }

signals:
  // Unread messages exist after a run: the balloon's title, text (lines parted by CR LF), count and timeout.
  void NovasMensagens(const QString& ATitulo, const QString& ATexto, int AQuantidade, int ATimeoutMs);
  // The unread caption after each run ("1 mensagem não lida", empty for none).
  void UnreadCaptionChanged(const QString& ACaption);

private:
  std::shared_ptr<TPostGate> FGate;
  TJobRunner FRunner;
};

}  // namespace quelvar
