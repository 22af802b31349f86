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
// file; edits the source document; writes it and binds the text as a message of T; gives the root
// its namespace declarations and schema location for T; sets the header's version to T; edits the
// target document; and returns it written, indented.
class TTissConverterEnvioLoteGuias : public IVersionConverter {
public:
  TEnumTipoTransacaoTiss TipoTransacao() const final { return tmEnvioLoteGuias; }
  std::string Version() const final { return FVersion; }
  std::string NextVersion() const final { return FNextVersion; }
  std::string PreviousVersion() const final { return FPreviousVersion; }
  // Empty at once when there is no neighbour that way.
  std::string Up(const std::shared_ptr<IArquivoTiss>& Source) override;
  std::string Down(const std::shared_ptr<IArquivoTiss>& Source) override;

protected:
  TTissConverterEnvioLoteGuias(std::string AVersion, std::string APreviousVersion, std::string ANextVersion);

  // The edits a step makes on top of the common step; none by default. The source edits change the
  // caller's own document.
  virtual void EditSourceUp(IMensagemTiss& Source) {}
  virtual void EditTargetUp(IMensagemTiss& Target) {}
  virtual void EditSourceDown(IMensagemTiss& Source) {}
  virtual void EditTargetDown(IMensagemTiss& Target) {}

  // Raises EConversionNotSupported for a source of another transaction or that is no message.
  std::shared_ptr<IMensagemTiss> CheckSource(const std::shared_ptr<IArquivoTiss>& Source,
                                             const std::string& ATarget) const;
  // The text of a document bound as a message of AVersion.
  static std::shared_ptr<IMensagemTiss> Bind(const std::string& AXml, const std::string& AVersion);
  // The root's attributes and the header's version for ATarget.
  static void SetTargetVersion(IMensagemTiss& Target, const std::string& ATarget);
  // The whole document of a bound file written indented.
  static std::string Written(IArquivoTiss& ArquivoTiss);

private:
  std::string Convert(const std::shared_ptr<IArquivoTiss>& Source, const std::string& ATarget, bool AUp);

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
  std::string Up(const std::shared_ptr<IArquivoTiss>& Source) override;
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

  // The XML text of Source converted step by step up / down to TargetVersion. Raises
  // EConversionNotSupported, before converting anything, when TargetVersion is not among the
  // versions reachable that way; passes on what the steps and the binding of their results raise.
  std::string ConvertUp(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion);
  std::string ConvertDown(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion);

  void SetOnConverter(TOnConverter AOnConverter) { FOnConverter = std::move(AOnConverter); }

private:
  // The first step of the transaction whose version is exactly AVersion; null.
  std::shared_ptr<IVersionConverter> FindConverter(TEnumTipoTransacaoTiss TipoTransacao,
                                                   const std::string& AVersion) const;
  std::vector<std::string> Reachable(const std::string& FromVersion, TEnumTipoTransacaoTiss TipoTransacao,
                                     bool AUp) const;
  std::string Convert(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion, bool AUp);

  std::vector<std::shared_ptr<IVersionConverter>> FConverters;
  TOnConverter FOnConverter;
};

}  // namespace vexo::tiss::conversion
