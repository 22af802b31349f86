#include "report/arquivosaida.h"

#include <QIODevice>

namespace quelvar::report {
namespace {

std::string NaoGravou(const std::string& fileName) { return "Não foi possível gravar o arquivo \"" + fileName + "\""; }

class TDispositivoSaida : public QIODevice {
public:
  explicit TDispositivoSaida(TReplacementFile& out) : FOut(out) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  // Written in order, never sought back: a writer that seeks learns at once that it cannot.
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (size <= 0) return 0;
    return FOut.Write(data, static_cast<size_t>(size)) ? size : -1;
  }

private:
  TReplacementFile& FOut;
};

}  // namespace

std::unique_ptr<TReplacementFile> CriarArquivoSaida(const std::string& fileName) {
  try {
    return std::make_unique<TReplacementFile>(fileName);
  } catch (const vexo::Exception& e) {
    // Its text names the file and the cause.
    throw EReportOutputError(e.Message());
  }
}

std::unique_ptr<QIODevice> DispositivoSaida(TReplacementFile& out) { return std::make_unique<TDispositivoSaida>(out); }

void ConcluirArquivoSaida(TReplacementFile& out, const std::string& fileName) {
  try {
    // A writer that reports nothing of its own may have written nothing.
    if (!out.Failed() && out.Size() == 0) throw EReportOutputError(NaoGravou(fileName));
    out.Commit();
  } catch (const EReportOutputError&) {
    throw;
  } catch (const vexo::Exception& e) {
    // Its text names the file and the cause.
    throw EReportOutputError(e.Message());
  }
}

void GravarArquivoSaida(const std::string& fileName, std::string_view bytes) {
  const std::unique_ptr<TReplacementFile> out = CriarArquivoSaida(fileName);
  out->Write(bytes);
  ConcluirArquivoSaida(*out, fileName);
}

}  // namespace quelvar::report
