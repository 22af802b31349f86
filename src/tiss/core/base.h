// The root binding of every bound TISS file, the version roots that bind it, and the bases of the
// batch, the claim forms and their lists of procedures and expenses, with what they compute the same
// way in every version.
//
// A version unit declares its root as data, naming the binding class of each file kind it binds:
//
//   // v3_03_00/arquivo.cpp
//   extern const TXmlBindingClass kTMensagemTiss{"v3_03_00.TMensagemTiss", &kTArquivoTissBase,
//                                                &Factory<TMensagemTissShape>, kTMensagemTissContent};
//   ...
//   extern constinit const TArquivoTissClass kTArquivoTissV3_03_00{
//       "3.03.00", "ans", &kTMensagemTiss, &kTMonitoramento, &kTMonitoramentoQualidade};
//
// and derives its shapes from the bases below (TArquivoTissBase for the file classes, TLoteGuiasBase,
// TGuiaTissBase, TProcedimentosExecutadosBase, TOutrasDespesasBase), whose descriptors
// (kTArquivoTissBase, ...) its binding classes name as parent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/enums.h"
#include "tiss/core/information.h"
#include "tiss/core/interfaces.h"
#include "xml/binding.h"
#include "xml/mathutils.h"

namespace vexo::xml {
class IXml;
}

namespace vexo::tiss {

// The version root: what the file factory lists, one per version of the standard.
struct TArquivoTissClass {
  // The version text exactly as files carry it ("3.04.00").
  const char* Versao;
  // The element prefix of the version's schema, without the colon.
  const char* Namespace = "ans";
  // The binding class of each file kind the version binds; null for a kind it does not.
  const xml::TXmlBindingClass* MensagemTiss = nullptr;
  const xml::TXmlBindingClass* Monitoramento = nullptr;
  const xml::TXmlBindingClass* MonitoramentoQualidade = nullptr;

  std::string GetNamespace() const { return Namespace; }
  std::string GetVersao() const { return Versao; }
  // The bound file of Xml's kind. Raises EInvalidTissFile for a root that names no kind of TISS
  // file and ETissMessageNotImplemented for a kind this version does not bind.
  std::shared_ptr<IArquivoTiss> New(const std::shared_ptr<xml::IXml>& Xml) const;
  // The binding class of a kind, or null.
  const xml::TXmlBindingClass* KindClass(TEnumTipoArquivoTiss ATipo) const;
};

// Parent descriptors of the version classes. They make no object of their own: a class deriving
// from them names the factory of its shape.
extern const xml::TXmlBindingClass kTArquivoTissBase;
extern const xml::TXmlBindingClass kTLoteGuiasBase;
extern const xml::TXmlBindingClass kTGuiaTissBase;
extern const xml::TXmlBindingClass kTProcedimentosExecutadosBase;
extern const xml::TXmlBindingClass kTOutrasDespesasBase;

// The root element of a file, bound. Kind, transaction and version are read from the file's own
// node tree by local name, never creating anything and never counting elements that reads through
// the bindings created; nothing is cached.
class TArquivoTissBase : public xml::TXmlBinding, public virtual IArquivoTiss {
public:
  // Raises EInvalidTissFile naming the root element when it is neither "mensagemTISS" nor
  // "mensagemEnvioANS" of transaction "MONITORAMENTO" or "QUALIDADE".
  static TEnumTipoArquivoTiss GetTipoArquivoTiss(const std::shared_ptr<xml::IXml>& Xml);
  // tmDesconhecido for a missing, empty or unknown transaction type (or an unknown root).
  static TEnumTipoTransacaoTiss GetTipoTransacaoTiss(const std::shared_ptr<xml::IXml>& Xml);
  // The header's "Padrao" text when that element exists, else its "versaoPadrao" text, as written.
  // Raises ETissVersionNotFound when the text found is empty, even if the other element has one.
  static std::string GetVersaoTissDetectada(const std::shared_ptr<xml::IXml>& Xml);

  // Binds the root element of Xml with AClass, a kind class of ARoot's version, and keeps Xml.
  static std::shared_ptr<IArquivoTiss> Create(const xml::TXmlBindingClass& AClass, const TArquivoTissClass& ARoot,
                                              const std::shared_ptr<xml::IXml>& Xml);

  void Accept(IArquivoTissVisitor& Visitor) override = 0;
  std::shared_ptr<xml::IXml> Xml() override { return FXml; }
  TEnumTipoArquivoTiss TipoArquivo() final;
  TEnumTipoTransacaoTiss TipoTransacao() final;
  TInformationGroups Informations() override;
  std::string Versao() final;
  // The epilogue's hash, of whichever file kind this is.
  xml::Node<std::string> Hash() override;

  // The root that bound the file.
  const TArquivoTissClass& ArquivoTissClass() const { return *FArquivoTissClass; }

private:
  std::shared_ptr<xml::IXml> FXml;
  const TArquivoTissClass* FArquivoTissClass = nullptr;
};

class TLoteGuiasBase : public xml::TXmlBinding, public virtual ILoteGuias {
public:
  void Accept(IArquivoTissVisitor& Visitor) override;
  xml::Node<std::string> NumeroLote() override = 0;
  std::shared_ptr<IGuiasTiss> GuiasTiss() override = 0;

  TEnumTipoGuia TipoGuia() final;
  std::vector<std::shared_ptr<IGuiaTiss>> Guias() final;
  int32_t QtdGuias() final;
  std::shared_ptr<IGuiaTiss> GuiaTissByPosition(int64_t Line, int64_t LinePos) final;
  double ValorTotal() final;
};

class TGuiaTissBase : public xml::TXmlBinding, public virtual IGuiaTiss {
public:
  // The kind is found by asking for the five kinds' interfaces in the order of TEnumTipoGuia.
  void Accept(IArquivoTissVisitor& Visitor) override;
  TEnumTipoGuia TipoGuia() override = 0;
  std::string NumeroGuia() override = 0;
  // A copy of NumeroGuia; the forms that read it from an element share that element's text.
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  double ValorTotalGuia() override = 0;
};

class TProcedimentosExecutadosBase : public xml::TXmlBinding, public virtual IProcedimentosExecutados {
public:
  TComplexList<IProcedimento> Procedimentos() override = 0;
  std::shared_ptr<IProcedimento> GetProcedimento(int32_t Index) final;
  int32_t Count() final;
  // Sum of the totals the procedures carry, rounded to two decimals.
  double TotalProcedimentos() final;
};

// Each total adds the rounded sums of the expenses of its codes, in both spellings of the expense
// type ("05" from TISS 3 on, "5" before).
class TOutrasDespesasBase : public xml::TXmlBinding, public virtual IOutrasDespesas {
public:
  TComplexList<IDespesa> Despesas() override = 0;
  std::shared_ptr<IDespesa> GetDespesa(int32_t Index) final;
  int32_t Count() final;
  double TotalDiarias() final;
  double TotalTaxasAlugueis() final;
  double TotalMateriais() final;
  double TotalMedicamentos() final;
  double TotalOPME() final;
  double TotalGasesMedicinais() final;
};

// The totals of the expense kinds of a list, read in one walk: per code of the kind, in the kind's
// order, the values of the expenses of that code rounded to cents, then the rounded sums added.
struct TTotaisDespesas {
  double Diarias = 0, TaxasAlugueis = 0, Materiais = 0, Medicamentos = 0, OPME = 0, GasesMedicinais = 0;
};
TTotaisDespesas TotaisDespesasDe(IOutrasDespesas& ADespesas);

// The kinds' totals from ASomaDoCodigo(code), the sum of the values of one expense code in document
// order: per code of the kind, in the kind's order, that sum rounded to cents, then the rounded sums added.
template <class TSomaDoCodigo>
TTotaisDespesas TotaisDespesasPorCodigo(TSomaDoCodigo ASomaDoCodigo) {
  const auto doTipo = [&](std::initializer_list<const char*> ACodes) {
    double total = 0;
    for (const char* code : ACodes) total += xml::TMathUtils::RoundToCents(ASomaDoCodigo(code));
    return total;
  };
  TTotaisDespesas totais;
  totais.GasesMedicinais = doTipo({"01", "1"});
  totais.Medicamentos = doTipo({"02", "2"});
  totais.Materiais = doTipo({"03", "3"});
  totais.Diarias = doTipo({"05", "5"});
  totais.TaxasAlugueis = doTipo({"07", "4", "6"});
  totais.OPME = doTipo({"08"});
  return totais;
}

}  // namespace vexo::tiss
