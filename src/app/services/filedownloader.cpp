/*
 * Downloads one URL into a file through QSaveFile, so the target only appears after the body has
 * arrived and been committed. Start resets the state, removes the old target, checks the URL,
 * opens the file and connects the reply's signals. OnMetaData checks the status and reports the
 * length to observers, OnReadyRead writes the data in chunks, and OnFinished picks the failure to
 * report, then commits or discards the file. Results arrive through Finished, and Get wraps this
 * in a local event loop.
 */
#include "app/services/filedownloader.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace quelvar {
namespace {

// The reply is read in pieces of at most this many bytes, and observers hear after each piece.
constexpr qint64 kChunk = 8192;

}  // namespace

TFileDownloader::TFileDownloader(QString ATargetFile, THttpClientOptions AOptions, QObject* AParent)
    : QObject(AParent), FTargetFile(std::move(ATargetFile)), FOptions(AOptions) {}

// The reply is disconnected before the abort, so its signals no longer reach this object, and
// cancelWriting discards the partial file.
TFileDownloader::~TFileDownloader() {
  if (FReply) {
    FReply->disconnect(this);
    FReply->abort();
    FReply->deleteLater();
  }
  if (FFile) FFile->cancelWriting();
}

void TFileDownloader::AddObserver(std::shared_ptr<IDownloadObserver> AObserver) {
  FObservers.push_back(std::move(AObserver));
}

void TFileDownloader::Start(const QString& AUri) {
  // A Start while a download is running returns at once, without a Finished.
  if (IsRunning()) return;
  FFailure.clear();
  FLength = -1;
  FTotal = 0;
  FBegun = false;
  // The old target goes first, so even a rejected URL leaves no earlier file behind.
  QFile::remove(FTargetFile);

  const QUrl url(AUri, QUrl::StrictMode);
  if (!TQtHttpClient::IsAllowedUrl(url)) {
    // Queued, so Finished arrives after Start returns. Get calls loop.exec only afterwards, and a
    // quit issued before exec would be lost.
    QMetaObject::invokeMethod(
        this, [this, AUri] { emit Finished(false, QStringLiteral("Endereço de download recusado: %1").arg(AUri)); },
        Qt::QueuedConnection);
    return;
  }
  FFile = std::make_unique<QSaveFile>(FTargetFile);
  if (!FFile->open(QIODevice::WriteOnly)) {
    const QString error = QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(FTargetFile, FFile->errorString());
    FFile.reset();
    QMetaObject::invokeMethod(this, [this, error] { emit Finished(false, error); }, Qt::QueuedConnection);
    return;
  }

  QNetworkAccessManager& manager = TQtHttpClient::ThreadManager();
  manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  FReply = manager.get(TQtHttpClient::MakeRequest(url));
  // The guard is parented to the reply and dies with it, so OnFinished only clears the pointer.
  FGuard = new TReplyGuard(FReply, FOptions, nullptr);
  FGuard->setParent(FReply);
  connect(FReply, &QNetworkReply::metaDataChanged, this, &TFileDownloader::OnMetaData);
  connect(FReply, &QNetworkReply::readyRead, this, &TFileDownloader::OnReadyRead);
  connect(FReply, &QNetworkReply::finished, this, &TFileDownloader::OnFinished);
}

void TFileDownloader::Cancel() {
  // OnFinished later takes the guard's Failure as the reason when no earlier failure was recorded.
  if (FGuard) FGuard->Abort(QStringLiteral("Download cancelado."));
}

void TFileDownloader::OnMetaData() {
  // Runs once: after FBegun is set, later metadata changes are ignored.
  if (FBegun || !FReply) return;
  const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A redirection is followed by the reply itself.
  if (status >= 300 && status < 400 && FReply->hasRawHeader("Location")) return;
  // Any other status fails, for example 404, or a 302 without a Location header.
  if (status != 200) {
    const QString reason = FReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    Fail(QStringLiteral("Erro ao baixar a atualização.\r\nCódigo: %1\r\nErro: %2").arg(status).arg(reason));
    return;
  }
  const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
  // A missing Content-Length gives -1. Observers receive -1 as the size, and the length check in
  // OnFinished is skipped.
  FLength = length.isValid() ? length.toLongLong() : -1;
  FBegun = true;
  for (const auto& observer : FObservers) observer->OnWorkBegin(FLength);
}

void TFileDownloader::OnReadyRead() {
  if (!FReply || !FFailure.isEmpty()) return;
  // Data can arrive before the metadata was handled, so the status is checked here first. A bad
  // status leaves FBegun false, and nothing is written.
  if (!FBegun) OnMetaData();
  if (!FBegun) return;
  while (FReply && FReply->bytesAvailable() > 0 && FFailure.isEmpty()) {
    const QByteArray chunk = FReply->read(kChunk);
    if (chunk.isEmpty()) break;
    // A short write fails the download, so FTotal counts only chunks written in full.
    if (FFile->write(chunk) != chunk.size()) {
      Fail(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FTargetFile, FFile->errorString()));
      return;
    }
    FTotal += chunk.size();
    for (const auto& observer : FObservers) observer->OnWork(FTotal);
  }
}

void TFileDownloader::Fail(const QString& AText) {
  // Only the first failure text is kept, although every call queues an abort.
  if (FFailure.isEmpty()) FFailure = AText;
  // Not from inside the reply's own signal: the abort follows once that signal returned.
  QMetaObject::invokeMethod(
      this, [this, AText] { if (FGuard) FGuard->Abort(AText); }, Qt::QueuedConnection);
}

void TFileDownloader::OnFinished() {
  if (!FReply) return;
  // Drains bytes still buffered when the reply finishes.
  if (FFailure.isEmpty()) OnReadyRead();
  QString failure = FFailure;
  // The reported failure is the first of these: this object's own failure, the guard's, a network
  // error, a status found late, or a length mismatch. For example, 1000 of 2048 bytes gives
  // "Download incompleto: 1000 de 2048 bytes recebidos."
  if (failure.isEmpty() && FGuard && !FGuard->Failure().isEmpty()) failure = FGuard->Failure();
  if (failure.isEmpty() && FReply->error() != QNetworkReply::NoError) failure = NetworkErrorText(FReply);
  if (failure.isEmpty() && !FBegun) OnMetaData();
  if (failure.isEmpty()) failure = FFailure;
  if (failure.isEmpty() && FLength >= 0 && FTotal != FLength)
    failure = QStringLiteral("Download incompleto: %1 de %2 bytes recebidos.").arg(FTotal).arg(FLength);
  FReply->deleteLater();
  FReply = nullptr;
  FGuard = nullptr;
  // The commit is tried only when every check passed. Any failure discards the temporary file
  // through cancelWriting.
  if (failure.isEmpty() && !FFile->commit()) {
    failure = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FTargetFile, FFile->errorString());
  }
  if (!failure.isEmpty()) {
    if (FFile) FFile->cancelWriting();
    FFile.reset();
    Done(false, failure);
    return;
  }
  FFile.reset();
  // Observers get OnWorkEnd only on success.
  for (const auto& observer : FObservers) observer->OnWorkEnd();
  Done(true, {});
}

void TFileDownloader::Done(bool AOk, const QString& AText) { emit Finished(AOk, AText); }

// Blocks the caller in a local event loop, ignoring user input, until Finished arrives, and throws
// EHttpError with the failure text.
void TFileDownloader::Get(const QString& AUri) {
  bool ok = false;
  QString error;
  QEventLoop loop;
  auto connection = connect(this, &TFileDownloader::Finished, &loop, [&](bool AOk, const QString& AText) {
    ok = AOk;
    error = AText;
    loop.quit();
  });
  Start(AUri);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Disconnected so that a later Finished cannot reach the destroyed loop or the locals.
  disconnect(connection);
  if (!ok) throw EHttpError(error.toStdString());
}

}  // namespace quelvar
