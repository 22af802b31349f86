// The installer download: a GET streamed to a file in chunks, with observers of its progress. It connects
// directly (no proxy, as the update list), checks the answer's status and length, and leaves the file under
// its final name only when the whole file arrived: a failed or cancelled download leaves nothing there.
// The file is only written, never made executable nor run.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <vector>

#include "app/core/download.h"
#include "app/services/httpclient.h"

namespace quelvar {

class TFileDownloader : public QObject {
  Q_OBJECT
public:
  explicit TFileDownloader(QString ATargetFile, THttpClientOptions AOptions = {}, QObject* AParent = nullptr);
  ~TFileDownloader() override;

  const QString& TargetFile() const { return FTargetFile; }
  // Observers are told in the order they were added, on this object's thread.
  void AddObserver(std::shared_ptr<IDownloadObserver> AObserver);

  // Starts the download and returns; Finished follows on this object's thread. A file already under the
  // target name is removed first.
  void Start(const QString& AUri);
  // Stops a running download; Finished(false, "Download cancelado.") follows.
  void Cancel();
  bool IsRunning() const { return FReply != nullptr; }

  // Downloads on the calling thread (running a local event loop); raises EHttpError with the failure's text.
  void Get(const QString& AUri);

signals:
  // ok; the error text for the user when not ok.
  void Finished(bool AOk, const QString& AErrorText);

private:
  void OnMetaData();
  void OnReadyRead();
  void OnFinished();
  void Fail(const QString& AText);
  void Done(bool AOk, const QString& AText);

  QString FTargetFile;
  THttpClientOptions FOptions;
  std::vector<std::shared_ptr<IDownloadObserver>> FObservers;
  std::unique_ptr<QSaveFile> FFile;
  QPointer<QNetworkReply> FReply;
  TReplyGuard* FGuard = nullptr;
  QString FFailure;
  int64_t FLength = -1;
  int64_t FTotal = 0;
  bool FBegun = false;
};

}  // namespace quelvar
