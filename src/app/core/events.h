// The five events of a controller and their arguments. The windows of a file learn everything about it
// through them; the controller knows nothing of its observers.
//
// Observers are called synchronously, in the order they were attached. An argument object lives for one
// notification only: observers must not keep it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/core/types.h"
#include "xml/message.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar {

// ---- arguments -----------------------------------------------------------------------------------

class TValidatorArgs {
public:
  TValidatorArgs(std::string AFileName, TFileStateFlags AFileStateFlags)
      : FFileName(std::move(AFileName)), FFileStateFlags(AFileStateFlags) {}
  virtual ~TValidatorArgs() = default;

  const std::string& FileName() const { return FFileName; }
  // The controller's flags at the moment of the notification.
  TFileStateFlags FileStateFlags() const { return FFileStateFlags; }

private:
  std::string FFileName;
  TFileStateFlags FFileStateFlags;
};

class TStateChangeArgs : public TValidatorArgs {
public:
  using TValidatorArgs::TValidatorArgs;
};

// An event that carries the whole XML text.
class TFileArgs : public TValidatorArgs {
public:
  TFileArgs(TFileStateFlags AFileStateFlags, std::string AFileName, std::string AContent)
      : TFileArgs(AFileStateFlags, std::move(AFileName), std::make_shared<std::string>(std::move(AContent))) {}
  // A text that its sender keeps reading too (a file's text is read by its first run while the observers
  // take it).
  TFileArgs(TFileStateFlags AFileStateFlags, std::string AFileName, std::shared_ptr<std::string> AContent)
      : TValidatorArgs(std::move(AFileName), AFileStateFlags), FContent(std::move(AContent)) {}

  const std::string& Content() const { return *FContent; }
  // For an observer that keeps the text and is the last to read it: the text is moved to it, not
  // copied (a file's text may be tens of MB), unless its sender still reads it. Content is empty afterwards.
  std::string TakeContent() {
    const std::shared_ptr<std::string> content = std::exchange(FContent, std::make_shared<std::string>());
    if (content.use_count() > 1) return *content;
    return std::move(*content);
  }

private:
  std::shared_ptr<std::string> FContent;
};

class TFileOpenArgs : public TFileArgs {
public:
  using TFileArgs::TFileArgs;
};

class TFileSaveArgs : public TFileArgs {
public:
  using TFileArgs::TFileArgs;
};

// An observer refuses the close by clearing CanClose.
class TFileCloseArgs : public TValidatorArgs {
public:
  using TValidatorArgs::TValidatorArgs;

  bool CanClose() const { return FCanClose; }
  void SetCanClose(bool Value) { FCanClose = Value; }

private:
  bool FCanClose = true;
};

class TValidateArgs : public TValidatorArgs {
public:
  TValidateArgs(std::string AFileName, TFileStateFlags AFileStateFlags, bool AValidXml,
                std::shared_ptr<vexo::tiss::IArquivoTiss> AArquivoTiss, vexo::xml::TXmlMessages AValidationMessages)
      : TValidatorArgs(std::move(AFileName), AFileStateFlags),
        FValidXml(AValidXml),
        FArquivoTiss(std::move(AArquivoTiss)),
        FValidationMessages(std::move(AValidationMessages)) {}

  // False when the text was not well formed.
  bool ValidXml() const { return FValidXml; }
  // The bound file of the run; null when the text could not be bound.
  const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss() const { return FArquivoTiss; }
  // The retained findings, in order.
  const vexo::xml::TXmlMessages& ValidationMessages() const { return FValidationMessages; }
  // For an observer that keeps the findings and is the last to read them: the list is moved to it,
  // not copied (a large file has hundreds of thousands). ValidationMessages is empty afterwards.
  vexo::xml::TXmlMessages TakeValidationMessages() { return std::move(FValidationMessages); }

private:
  bool FValidXml;
  std::shared_ptr<vexo::tiss::IArquivoTiss> FArquivoTiss;
  vexo::xml::TXmlMessages FValidationMessages;
};

// ---- the observable list -------------------------------------------------------------------------

// Identifies an attached observer, for Detach.
using TObserverId = uint64_t;

// A list of observers of one kind of argument. Attaching and detaching take the write lock; a
// notification copies the list under the read lock and calls the copy outside it, so an observer may
// attach or detach (itself or others) while it is being called: the change applies to the next
// notification, and an observer detached during a notification still receives that one.
template <class TArgs>
class TObservableEvent {
public:
  using TObserver = std::function<void(TArgs&)>;

  TObservableEvent() = default;
  TObservableEvent(const TObservableEvent&) = delete;
  TObservableEvent& operator=(const TObservableEvent&) = delete;

  TObserverId Attach(TObserver AObserver) {
    std::unique_lock lock(FLock);
    const TObserverId id = ++FLastId;
    FObservers.emplace_back(id, std::make_shared<const TObserver>(std::move(AObserver)));
    return id;
  }

  // An id that is not attached is ignored.
  void Detach(TObserverId AId) {
    std::unique_lock lock(FLock);
    for (auto it = FObservers.begin(); it != FObservers.end(); ++it) {
      if (it->first == AId) {
        FObservers.erase(it);
        return;
      }
    }
  }

  // An exception of an observer ends the notification and reaches the caller.
  void Notify(TArgs& Args) const {
    std::vector<std::shared_ptr<const TObserver>> snapshot;
    {
      std::shared_lock lock(FLock);
      snapshot.reserve(FObservers.size());
      for (const auto& entry : FObservers) snapshot.push_back(entry.second);
    }
    for (const auto& observer : snapshot) (*observer)(Args);
  }

  size_t Count() const {
    std::shared_lock lock(FLock);
    return FObservers.size();
  }

private:
  mutable std::shared_mutex FLock;
  std::vector<std::pair<TObserverId, std::shared_ptr<const TObserver>>> FObservers;
  TObserverId FLastId = 0;
};

class TStateChangeEvent : public TObservableEvent<TStateChangeArgs> {};
class TFileOpenEvent : public TObservableEvent<TFileOpenArgs> {};
class TFileSaveEvent : public TObservableEvent<TFileSaveArgs> {};
class TFileCloseEvent : public TObservableEvent<TFileCloseArgs> {};
class TValidateEvent : public TObservableEvent<TValidateArgs> {};

// The five events of one controller, owned by it.
class TValidatorEvents {
public:
  TStateChangeEvent& OnStateChange() { return FOnStateChange; }
  TFileOpenEvent& OnFileOpen() { return FOnFileOpen; }
  TFileSaveEvent& OnFileSave() { return FOnFileSave; }
  TFileCloseEvent& OnFileClose() { return FOnFileClose; }
  TValidateEvent& OnValidate() { return FOnValidate; }

private:
  TStateChangeEvent FOnStateChange;
  TFileOpenEvent FOnFileOpen;
  TFileSaveEvent FOnFileSave;
  TFileCloseEvent FOnFileClose;
  TValidateEvent FOnValidate;
};

}  // namespace quelvar
