// One step of version conversion: a batch-of-claim-forms message of one version of the standard
// turned into the same message in the neighbouring version above or below.
#pragma once

#include <memory>
#include <string>

#include "tiss/core/enums.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::tiss::conversion {

// A conversion the steps cannot make: another transaction or kind of file, or a version no chain of
// steps reaches.
VEXO_DECLARE_EXCEPTION(EConversionNotSupported, Exception);

class IVersionConverter {
public:
  virtual ~IVersionConverter() = default;
  // The transaction the step converts.
  virtual TEnumTipoTransacaoTiss TipoTransacao() const = 0;
  // The version the step converts from, as files carry it ("3.02.00").
  virtual std::string Version() const = 0;
  // The version one step up; empty at the top of the chain.
  virtual std::string NextVersion() const = 0;
  // The version one step down; empty at the bottom of a segment.
  virtual std::string PreviousVersion() const = 0;
  // The whole XML text of Source, a file of Version, in NextVersion / PreviousVersion. A step that
  // has no such neighbour returns the empty text at once. The caller binds the result itself.
  virtual std::string Up(const std::shared_ptr<IArquivoTiss>& Source) = 0;
  virtual std::string Down(const std::shared_ptr<IArquivoTiss>& Source) = 0;
  // The same conversions made on Source's own document, which holds the converted message afterwards
  // (Source itself is not to be read again): nothing is written. The result is that document bound as a
  // message of NextVersion / PreviousVersion, with what Up / Down would write; null where they give the
  // empty text. What chains of steps use, so that a document is written once, at the end.
  virtual std::shared_ptr<IArquivoTiss> UpInPlace(const std::shared_ptr<IArquivoTiss>& Source) = 0;
  virtual std::shared_ptr<IArquivoTiss> DownInPlace(const std::shared_ptr<IArquivoTiss>& Source) = 0;
};

}  // namespace vexo::tiss::conversion
