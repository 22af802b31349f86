/*
 * Runs each update check on a thread of its own and the message synchronisation on a periodic
 * TJobRunner, and hands results to the Qt object's thread through a TPostGate. Each TCheck pairs a
 * cancel flag with a finished flag guarded by a mutex. StopCurrent sets the cancel flag, waits up
 * to two seconds, then joins or detaches the thread. Closing the gate before stopping means a
 * worker that outlives the wait can no longer post.
 */
#include "app/services/backgroundchecks.h"

#include <condition_variable>
#include <thread>


namespace quelvar {

// ---- update check -----------------------------------------------------------------------------------------

struct TVerificadorAtualizacao::TCheck {
  // finished and done let StopCurrent wait with a deadline, which std::thread::join cannot do.
  TCancelFlag cancel{false};
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread thread;
};

TVerificadorAtualizacao::TVerificadorAtualizacao(QObject* AParent)
    : QObject(AParent), FGate(std::make_shared<TPostGate>(this)) {
  qRegisterMetaType<quelvar::TVerificacaoPtr>();
}

TVerificadorAtualizacao::~TVerificadorAtualizacao() {
  FGate->Close();
  StopCurrent();
}

void TVerificadorAtualizacao::StopCurrent() {
  if (!FCurrent) return;
  // FCurrent is cleared first, so a post the worker already queued no longer finds its check
  // current and drops the result.
  std::shared_ptr<TCheck> check = std::move(FCurrent);
  FRunning = false;
  check->cancel = true;
  bool inTime;
  {
    std::unique_lock lock(check->mutex);
    inTime = check->done.wait_for(lock, std::chrono::seconds(2), [&] { return check->finished; });
  }
  if (inTime) {
    check->thread.join();
  } else {
    // A worker still running after two seconds is detached. It holds its own shared_ptr to check,
    // so the flags it writes stay alive.
    check->thread.detach();
  }
}

void TVerificadorAtualizacao::Cancelar() { StopCurrent(); }

void TVerificadorAtualizacao::Verificar() {
  StopCurrent();
  auto check = std::make_shared<TCheck>();
  FCurrent = check;
  FRunning = true;
  std::weak_ptr<TCheck> weak = check;
  // The posted lambda captures only weak, so a queued post does not keep a replaced check alive.
  check->thread = std::thread([check, gate = FGate, this, weak] {
    TVerificacaoPtr result = TAtualizacao::Verificar(&check->cancel);
    if (!check->cancel) {
      // On this object's thread: only the check that is still the current one reports.
      gate->Post([this, weak, result] {
        auto current = weak.lock();
        // Drops the result of a check that was stopped or replaced in the meantime, for example by
        // a second Verificar.
        if (!current || current != FCurrent) return;
        FRunning = false;
        emit Verificado(result);
      });
    }
    // finished is set under the mutex even after a cancel, so a waiting StopCurrent always wakes.
    std::lock_guard lock(check->mutex);
    check->finished = true;
    check->done.notify_all();
  });
}

// ---- message job ------------------------------------------------------------------------------------------

TMensagensJobRunner::TMensagensJobRunner(QObject* AParent)
    : QObject(AParent), FGate(std::make_shared<TPostGate>(this)) {}

TMensagensJobRunner::~TMensagensJobRunner() { Stop(); }

void TMensagensJobRunner::Start(std::chrono::milliseconds APeriod) {
  // The gate is captured by value. Stop closes it and installs a new one, so a run started before
  // the stop cannot post.
  FRunner.Start(APeriod, [gate = FGate, this](const TCancelFlag& cancel) {
    TMensagens::SincronizarMensagens(
        true,
        [&](const TNotificacaoMensagens& n) {
          const QString titulo = QString::fromStdString(n.Titulo);
          const QString texto = QString::fromStdString(n.Texto);
          const int quantidade = n.Quantidade;
          const int timeout = n.TimeoutMs;
          // Only copies are captured, because n is not used after this callback returns and the
          // post runs later.
          gate->Post([this, titulo, texto, quantidade, timeout] {
            emit NovasMensagens(titulo, texto, quantidade, timeout);
          });
        },
        &cancel);
    if (cancel) return;
    const QString caption = QString::fromStdString(TMensagens::UnreadCaption());
    gate->Post([this, caption] { emit UnreadCaptionChanged(caption); });
  });
}

void TMensagensJobRunner::Stop(std::chrono::milliseconds ALimit) {
  // The gate is closed before the runner stops, so a run that outlasts ALimit can no longer emit.
  FGate->Close();
  FRunner.Stop(ALimit);
  // A runner started again after a stop gets a new gate.
  FGate = std::make_shared<TPostGate>(this);
}

}  // namespace quelvar
