// The conversion steps of batch-of-claim-forms messages, one per version from 3.02.00 to 4.03.00, and
// the converter that chains them.
//
// The versions form three segments: 3.02.00 to 3.03.03, 3.04.00 to 3.05.00 and 4.00.00 to 4.03.00.
// Up steps also cross from 3.03.03 into 3.04.00 and from 3.05.00 into 4.00.00; down steps never cross
// those borders. So a message converts up from any version of the range to any later one, and down
// only within its own segment.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tiss/conversion/interfaces.h"

namespace vexo::tiss {
class IMensagemTiss;
}

namespace vexo::tiss::conversion {

// The target namespace of the TISS schemas and the XML Schema instance namespace, which every
// converted message declares on its root.
inline constexpr const char* kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// What every step does. Toward its target T it: refuses a source of another transaction or kind of
// file; edits the source document; binds that document as a message of T, as freshly read; gives the
// root its namespace declarations and schema location for T; sets the header's version to T; and edits
// the target document. Up and Down then write it, indented.
//
// Up and Down take the road between the two bindings through the text: the source document is written
// and the target is a new document read from that text, so the caller's document keeps only the source
// edits. UpInPlace and DownInPlace go on with the same document, made what its text would read back as
// (xml::ReadBackInPlace), and write nothing.
class TTissConverterEnvioLoteGuias : public IVersionConverter {
public:
  TEnumTipoTransacaoTiss TipoTransacao() const final { return tmEnvioLoteGuias; }
  std::string Version() const final { return FVersion; }
  std::string NextVersion() const final { return FNextVersion; }
  std::string PreviousVersion() const final { return FPreviousVersion; }
  // Empty at once when there is no neighbour that way.
  std::string Up(const std::shared_ptr<IArquivoTiss>& Source) final;
  std::string Down(const std::shared_ptr<IArquivoTiss>& Source) final;
  // Null at once when there is no neighbour that way.
  std::shared_ptr<IArquivoTiss> UpInPlace(const std::shared_ptr<IArquivoTiss>& Source) final;
  std::shared_ptr<IArquivoTiss> DownInPlace(const std::shared_ptr<IArquivoTiss>& Source) final;

protected:
  TTissConverterEnvioLoteGuias(std::string AVersion, std::string APreviousVersion, std::string ANextVersion);

  // How a step goes from one binding of the document to the next (see above).
  enum class TRoad { Text, InPlace };

  // The step toward ATarget, up or down: the target document bound, not yet written.
  virtual std::shared_ptr<IMensagemTiss> Convert(const std::shared_ptr<IArquivoTiss>& Source,
                                                 const std::string& ATarget, bool AUp, TRoad ARoad);

  // The edits a step makes on top of the common step; none by default. The source edits change the
  // caller's own document.
  virtual void EditSourceUp(IMensagemTiss& Source) {}
  virtual void EditTargetUp(IMensagemTiss& Target) {}
  virtual void EditSourceDown(IMensagemTiss& Source) {}
  virtual void EditTargetDown(IMensagemTiss& Target) {}

  // Raises EConversionNotSupported for a source of another transaction or that is no message.
  std::shared_ptr<IMensagemTiss> CheckSource(const std::shared_ptr<IArquivoTiss>& Source,
                                             const std::string& ATarget) const;
  // The document of Mensagem bound as a message of AVersion, as freshly read from its text.
  static std::shared_ptr<IMensagemTiss> Rebind(IMensagemTiss& Mensagem, const std::string& AVersion, TRoad ARoad);
  // The root's attributes and the header's version for ATarget.
  static void SetTargetVersion(IMensagemTiss& Target, const std::string& ATarget);
  // The whole document of a bound file written indented.
  static std::string Written(IArquivoTiss& ArquivoTiss);

private:
  std::string FVersion;
  std::string FPreviousVersion;
  std::string FNextVersion;
};

class TTissConverterEnvioLoteGuias_3_02_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_02_00();
};

// Up: the header's "versaoPadrao" gives way to "Padrao".
class TTissConverterEnvioLoteGuias_3_02_01 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_02_01();

protected:
  void EditSourceUp(IMensagemTiss& Source) override;
};

// Up: council codes padded to two characters. Down: "Padrao" gives way to "versaoPadrao".
class TTissConverterEnvioLoteGuias_3_02_02 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_02_02();

protected:
  void EditTargetUp(IMensagemTiss& Target) override;
  void EditSourceDown(IMensagemTiss& Source) override;
};

// Down: council codes stripped of their leading zeros.
class TTissConverterEnvioLoteGuias_3_03_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_03_00();

protected:
  void EditTargetDown(IMensagemTiss& Target) override;
};

class TTissConverterEnvioLoteGuias_3_03_01 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_03_01();
};

class TTissConverterEnvioLoteGuias_3_03_02 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_03_02();
};

// Up: every procedure and expense item numbered.
class TTissConverterEnvioLoteGuias_3_03_03 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_03_03();

protected:
  void EditTargetUp(IMensagemTiss& Target) override;
};

class TTissConverterEnvioLoteGuias_3_04_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_04_00();
};

class TTissConverterEnvioLoteGuias_3_04_01 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_04_01();
};

// Up into 4.00.00, which dropped the names of the beneficiary and of the contractors from the forms
// and added the regime of attendance to consultation and SP/SADT forms: the names go (the requesting
// contractor's moves to the requester block), an empty regime is added.
class TTissConverterEnvioLoteGuias_3_05_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_3_05_00();

protected:
  std::shared_ptr<IMensagemTiss> Convert(const std::shared_ptr<IArquivoTiss>& Source, const std::string& ATarget,
                                         bool AUp, TRoad ARoad) override;
};

class TTissConverterEnvioLoteGuias_4_00_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_4_00_00();
};

class TTissConverterEnvioLoteGuias_4_00_01 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_4_00_01();
};

class TTissConverterEnvioLoteGuias_4_01_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_4_01_00();
};

// Up: every fees form gets an empty character of attendance, which 4.03.00 requires.
class TTissConverterEnvioLoteGuias_4_02_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_4_02_00();

protected:
  void EditTargetUp(IMensagemTiss& Target) override;
};

// Down: the elements 4.03.00 added go (the fees forms' character of attendance, the cost centre of
// procedures and expenses).
class TTissConverterEnvioLoteGuias_4_03_00 final : public TTissConverterEnvioLoteGuias {
public:
  TTissConverterEnvioLoteGuias_4_03_00();

protected:
  void EditTargetDown(IMensagemTiss& Target) override;
};

// Called after each step of a chain with the version just reached and the step's result, bound; its
// edits of that file are part of what the chain goes on with.
using TOnConverter = std::function<void(const std::string& Version, const std::shared_ptr<IArquivoTiss>& ArquivoTiss)>;

// ArquivoTiss's document bound anew by the file factory, as if its indented text were read again: in
// place when the document allows it (xml::ReadBackInPlace), else from that text.
std::shared_ptr<IArquivoTiss> BoundAnew(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);

// The registered steps, and chains of them.
class TVersionConverter {
public:
  // One step of each version, 3.02.00 to 4.03.00 in order.
  TVersionConverter();

  const std::vector<std::shared_ptr<IVersionConverter>>& Converters() const { return FConverters; }

  // The versions up steps / down steps reach from FromVersion, nearest first; none for a version or
  // transaction without a step.
  std::vector<std::string> NextVersions(const std::string& FromVersion, TEnumTipoTransacaoTiss TipoTransacao) const;
  std::vector<std::string> PreviousVersions(const std::string& FromVersion,
                                            TEnumTipoTransacaoTiss TipoTransacao) const;

  // Source converted step by step up / down to TargetVersion, each step on the document the one before
  // left (IVersionConverter::UpInPlace), which the file factory binds anew after each step and hands to
  // the callback: Source's own document is the one converted. The result is that document bound as a
  // file of TargetVersion. Raises EConversionNotSupported, before converting anything, when
  // TargetVersion is not among the versions reachable that way; passes on what the steps and the
  // bindings raise.
  std::shared_ptr<IArquivoTiss> ConvertUpInPlace(const std::shared_ptr<IArquivoTiss>& Source,
                                                 const std::string& TargetVersion);
  std::shared_ptr<IArquivoTiss> ConvertDownInPlace(const std::shared_ptr<IArquivoTiss>& Source,
                                                   const std::string& TargetVersion);
  // The same, written: the XML text of the converted message.
  std::string ConvertUp(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion);
  std::string ConvertDown(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion);

  void SetOnConverter(TOnConverter AOnConverter) { FOnConverter = std::move(AOnConverter); }

private:
  // The first step of the transaction whose version is exactly AVersion; null.
  std::shared_ptr<IVersionConverter> FindConverter(TEnumTipoTransacaoTiss TipoTransacao,
                                                   const std::string& AVersion) const;
  std::vector<std::string> Reachable(const std::string& FromVersion, TEnumTipoTransacaoTiss TipoTransacao,
                                     bool AUp) const;
  std::shared_ptr<IArquivoTiss> Convert(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion,
                                        bool AUp);

  std::vector<std::shared_ptr<IVersionConverter>> FConverters;
  TOnConverter FOnConverter;
};

}  // namespace vexo::tiss::conversion
