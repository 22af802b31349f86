/*
 * Exposes the monitoring file, its header, operator block, guides, beneficiary, values, procedures
 * and package details as typed accessors over the XML binding tree. Each accessor takes an element
 * name from its class's names record and hands it to the shape helpers `Child`, `Field`, `List` or
 * `SimpleList`, so the binding decides how the node is found. The file reaches the operator block
 * through the message body binding. The guide's diagnosis codes are served by a private list that
 * flattens every group element into one index space. The beneficiary without card is either a real
 * child element or an adapter that is built once and then cached.
 */
#include "tiss/binding/shapes/monitoramento.h"

#include <utility>
#include <vector>

namespace vexo::tiss {

using shape::Child;
using shape::Field;
using shape::List;

namespace {

// The codes of every diagnosis group of a guide as one list. It keeps no items of its own: each call
// reads the groups' cached lists, so it always shows the tree as it is.
class TDiagnosticosCid10List final : public xml::IXmlBindingComplexList<IDiagnosticoCid> {
public:
  // `AGroups` is the guide's list of group bindings and `ACodeName` is the element name of the
  // codes inside each group. Both are kept, and every later call reads through them.
  TDiagnosticosCid10List(TComplexList<xml::IXmlBinding> AGroups, std::string ACodeName)
      : FGroups(std::move(AGroups)), FCodeName(std::move(ACodeName)) {}

  int32_t Count() override {
    // Sums the group counts on each call, so codes added or deleted through a group directly show
    // up here. For example, groups holding 2 and 3 codes give 5.
    int32_t count = 0;
    for (const auto& group : FGroups->AsReadOnlyList()) count += Codes(group)->Count();
    return count;
  }

  std::shared_ptr<IDiagnosticoCid> Add() override {
    // With no group there is nowhere to put a code, so one group is created first. Without this
    // step, `GetItem(Count() - 1)` below would ask for index -1.
    if (FGroups->Count() == 0) FGroups->Add();
    // The last group's codes come last in the flattened order, so the new code always takes index
    // `Count() - 1` of this list. With groups of 2 and 3 codes it becomes flattened index 5.
    return Codes(FGroups->GetItem(FGroups->Count() - 1))->Add();
  }

  void Delete(int32_t Index) override {
    // `Locate` turns the flattened index into a group and a position inside it, and it throws when
    // the index matches no code.
    TPlace place = Locate(Index);
    place.Codes->Delete(place.Index);
  }

  void Remove(const std::shared_ptr<IDiagnosticoCid>& Item) override {
    // Matching is by `shared_ptr` identity, not by the code's text. Only the first match is
    // deleted, and an item that no group holds leaves the tree unchanged.
    for (const auto& group : FGroups->AsReadOnlyList()) {
      TComplexList<IDiagnosticoCid> codes = Codes(group);
      for (int32_t i = 0; i < codes->Count(); ++i)
        if (codes->GetItem(i) == Item) {
          codes->Delete(i);
          return;
        }
    }
  }

  std::shared_ptr<IDiagnosticoCid> GetItem(int32_t Index) override {
    // Uses the same mapping as `Delete`, so both methods agree on which code an index names.
    TPlace place = Locate(Index);
    return place.Codes->GetItem(place.Index);
  }

  std::vector<std::shared_ptr<IDiagnosticoCid>> AsReadOnlyList() override {
    std::vector<std::shared_ptr<IDiagnosticoCid>> items;
    // Concatenates the groups in document order. The moves take from the copy each group returns,
    // not from the group lists themselves.
    for (const auto& group : FGroups->AsReadOnlyList())
      for (auto& code : Codes(group)->AsReadOnlyList()) items.push_back(std::move(code));
    return items;
  }

private:
  // A group's code list together with the position inside that group that a flattened index maps
  // to.
  struct TPlace {
    TComplexList<IDiagnosticoCid> Codes;
    int32_t Index;
  };

  TComplexList<IDiagnosticoCid> Codes(const std::shared_ptr<xml::IXmlBinding>& AGroup) {
    // Fetched anew on every call rather than stored, which is why this list keeps no items of its
    // own. This relies on each group being a `TXmlBinding`.
    return xml::BindingAs<xml::TXmlBinding>(AGroup)->BindingComplexList<IDiagnosticoCid>(FCodeName);
  }

  TPlace Locate(int32_t Index) {
    // Guards negative input. Without it, a negative `rest` would pass `rest < codes->Count()` on
    // the first group and return a negative inner index.
    if (Index >= 0) {
      int32_t rest = Index;
      // Walks the groups, taking each group's count away from the index. With groups of 2 and 3
      // codes, index 3 fails on the first group (3 < 2 is false) and leaves rest 1, which lands at
      // position 1 of the second group. Groups with no codes are passed over, since `rest < 0`
      // never holds here.
      for (const auto& group : FGroups->AsReadOnlyList()) {
        TComplexList<IDiagnosticoCid> codes = Codes(group);
        if (rest < codes->Count()) return {codes, rest};
        rest -= codes->Count();
      }
    }
    // Reached for a negative index, or for one at or past the total: with groups of 2 and 3 codes,
    // any index of 5 or more.
    xml::ThrowListIndexOutOfBounds(Index);
  }

  // The guide's group list. Its items are read as `TXmlBinding` by `Codes`.
  TComplexList<xml::IXmlBinding> FGroups;
  // The name of the code element looked up in every group.
  std::string FCodeName;
};

}  // namespace

// ---- files ------------------------------------------------------------------------------------------

void TMonitoramentoShape::Accept(IArquivoTissVisitor& Visitor) {
  // The cast to the interface picks the visitor's overload for the monitoring file.
  // `shared_from_this` requires this object to be owned by a `shared_ptr`.
  std::shared_ptr<IMonitoramento> self = std::dynamic_pointer_cast<IMonitoramento>(shared_from_this());
  Visitor.Visit(self);
}

std::shared_ptr<ICabecalhoMonitoramento> TMonitoramentoShape::Cabecalho() {
  return Child<ICabecalhoMonitoramento>(*this, N.Cabecalho);
}

std::shared_ptr<IOperadoraParaAns> TMonitoramentoShape::OperadoraParaAns() {
  // Fetches the message element's binding and casts it to the message shape, which alone knows the
  // operator block's name. This depends on the message binding being built as a
  // `TMensagemMonitoramentoShape`.
  return xml::BindingAs<TMensagemMonitoramentoShape>(Binding(N.Mensagem))->OperadoraParaAns();
}

std::shared_ptr<IEpilogo> TMonitoramentoShape::Epilogo() { return Child<IEpilogo>(*this, N.Epilogo); }

void TMonitoramentoQualidadeShape::Accept(IArquivoTissVisitor& Visitor) {
  // Cast to the quality interface so that the visitor's overload for the quality file is the one
  // called.
  std::shared_ptr<IMonitoramentoQualidade> self =
      std::dynamic_pointer_cast<IMonitoramentoQualidade>(shared_from_this());
  Visitor.Visit(self);
}

// The epilogue is the only part of the quality file that this shape reads.
std::shared_ptr<IEpilogo> TMonitoramentoQualidadeShape::Epilogo() { return Child<IEpilogo>(*this, N.Epilogo); }

// ---- header and operator block ------------------------------------------------------------------

std::shared_ptr<IIdentificacaoTransacaoMonitoramento> TCabecalhoMonitoramentoShape::IdentificacaoTransacao() {
  // The transaction identification is a nested binding, not a value, so it goes through `Child`
  // rather than `Field`.
  return Child<IIdentificacaoTransacaoMonitoramento>(*this, N.IdentificacaoTransacao);
}

xml::Node<std::string> TCabecalhoMonitoramentoShape::RegistroANS() {
  // The third argument repeats the accessor's name, as it does for every `Field` call in this
  // file.
  return Field<std::string>(*this, N.RegistroANS, "RegistroANS");
}

xml::Node<std::string> TCabecalhoMonitoramentoShape::Versao() { return Field<std::string>(*this, N.Versao, "Versao"); }

xml::Node<std::string> TIdentificacaoTransacaoMonitoramentoShape::TipoTransacao() {
  return Field<std::string>(*this, N.TipoTransacao, "TipoTransacao");
}

xml::Node<std::string> TIdentificacaoTransacaoMonitoramentoShape::NumeroLote() {
  return Field<std::string>(*this, N.NumeroLote, "NumeroLote");
}

xml::Node<std::string> TIdentificacaoTransacaoMonitoramentoShape::CompetenciaLote() {
  return Field<std::string>(*this, N.CompetenciaLote, "CompetenciaLote");
}

xml::Node<xml::TDateKind> TIdentificacaoTransacaoMonitoramentoShape::DataRegistroTransacao() {
  // Typed as a date kind, while the registration time next to it stays a plain string.
  return Field<xml::TDateKind>(*this, N.DataRegistroTransacao, "DataRegistroTransacao");
}

xml::Node<std::string> TIdentificacaoTransacaoMonitoramentoShape::HoraRegistroTransacao() {
  return Field<std::string>(*this, N.HoraRegistroTransacao, "HoraRegistroTransacao");
}

std::shared_ptr<IOperadoraParaAns> TMensagemMonitoramentoShape::OperadoraParaAns() {
  return Child<IOperadoraParaAns>(*this, N.OperadoraParaAns);
}

xml::Node<std::string> TOperadoraParaAnsShape::SemMovimentoIncluso() {
  return Field<std::string>(*this, N.SemMovimentoIncluso, "SemMovimentoIncluso");
}

TComplexList<IGuiaMonitoramento> TOperadoraParaAnsShape::GuiasMonitoramento() {
  // One item per guide element of the operator block.
  return List<IGuiaMonitoramento>(*this, N.GuiasMonitoramento);
}

// ---- guide --------------------------------------------------------------------------------------

void TGuiaMonitoramentoShape::Accept(IArquivoTissVisitor& Visitor) {
  // Guides accept visitors too, so a visitor can walk down from the file into each guide.
  std::shared_ptr<IGuiaMonitoramento> self = std::dynamic_pointer_cast<IGuiaMonitoramento>(shared_from_this());
  Visitor.Visit(self);
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoRegistro() {
  return Field<std::string>(*this, N.TipoRegistro, "TipoRegistro");
}

xml::Node<std::string> TGuiaMonitoramentoShape::VersaoTissPrestador() {
  return Field<std::string>(*this, N.VersaoTissPrestador, "VersaoTissPrestador");
}

xml::Node<std::string> TGuiaMonitoramentoShape::IndicadorEnvioPapel() {
  return Field<std::string>(*this, N.IndicadorEnvioPapel, "IndicadorEnvioPapel");
}

xml::Node<std::string> TGuiaMonitoramentoShape::FormaEnvio() {
  return Field<std::string>(*this, N.FormaEnvio, "FormaEnvio");
}

std::shared_ptr<IContratadoExecutanteMonitoramento> TGuiaMonitoramentoShape::ContratadoExecutante() {
  // The executing provider is a nested binding, so it goes through `Child`.
  return Child<IContratadoExecutanteMonitoramento>(*this, N.ContratadoExecutante);
}

xml::Node<std::string> TGuiaMonitoramentoShape::RegistroAnsOperadoraIntermediaria() {
  return Field<std::string>(*this, N.RegistroAnsOperadoraIntermediaria, "RegistroAnsOperadoraIntermediaria");
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoAtendimentoOperadoraIntermediaria() {
  return Field<std::string>(*this, N.TipoAtendimentoOperadoraIntermediaria, "TipoAtendimentoOperadoraIntermediaria");
}

std::shared_ptr<IDadosBeneficiarioMonitoramento> TGuiaMonitoramentoShape::Beneficiario() {
  return Child<IDadosBeneficiarioMonitoramento>(*this, N.Beneficiario);
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoEventoAtencao() {
  return Field<std::string>(*this, N.TipoEventoAtencao, "TipoEventoAtencao");
}

xml::Node<std::string> TGuiaMonitoramentoShape::OrigemEventoAtencao() {
  return Field<std::string>(*this, N.OrigemEventoAtencao, "OrigemEventoAtencao");
}

xml::Node<std::string> TGuiaMonitoramentoShape::NumeroGuiaPrestador() {
  return Field<std::string>(*this, N.NumeroGuiaPrestador, "NumeroGuiaPrestador");
}

xml::Node<std::string> TGuiaMonitoramentoShape::NumeroGuiaOperadora() {
  return Field<std::string>(*this, N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

xml::Node<std::string> TGuiaMonitoramentoShape::IdentificacaoReembolso() {
  return Field<std::string>(*this, N.IdentificacaoReembolso, "IdentificacaoReembolso");
}

xml::Node<std::string> TGuiaMonitoramentoShape::IdentificacaoValorPreestabelecido() {
  return Field<std::string>(*this, N.IdentificacaoValorPreestabelecido, "IdentificacaoValorPreestabelecido");
}

xml::Node<std::string> TGuiaMonitoramentoShape::GuiaSolicitacaoInternacao() {
  return Field<std::string>(*this, N.GuiaSolicitacaoInternacao, "GuiaSolicitacaoInternacao");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataSolicitacao() {
  // All the guide's dates use the date kind. Number and code fields such as the guide numbers stay
  // strings.
  return Field<xml::TDateKind>(*this, N.DataSolicitacao, "DataSolicitacao");
}

xml::Node<std::string> TGuiaMonitoramentoShape::NumeroGuiaSpSadtPrincipal() {
  return Field<std::string>(*this, N.NumeroGuiaSpSadtPrincipal, "NumeroGuiaSpSadtPrincipal");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataAutorizacao() {
  return Field<xml::TDateKind>(*this, N.DataAutorizacao, "DataAutorizacao");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataRealizacao() {
  return Field<xml::TDateKind>(*this, N.DataRealizacao, "DataRealizacao");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataInicialFaturamento() {
  return Field<xml::TDateKind>(*this, N.DataInicialFaturamento, "DataInicialFaturamento");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataFimPeriodo() {
  return Field<xml::TDateKind>(*this, N.DataFimPeriodo, "DataFimPeriodo");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataProtocoloCobranca() {
  return Field<xml::TDateKind>(*this, N.DataProtocoloCobranca, "DataProtocoloCobranca");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataPagamento() {
  return Field<xml::TDateKind>(*this, N.DataPagamento, "DataPagamento");
}

xml::Node<xml::TDateKind> TGuiaMonitoramentoShape::DataProcessamentoGuia() {
  return Field<xml::TDateKind>(*this, N.DataProcessamentoGuia, "DataProcessamentoGuia");
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoConsulta() {
  return Field<std::string>(*this, N.TipoConsulta, "TipoConsulta");
}

xml::Node<std::string> TGuiaMonitoramentoShape::CboExecutante() {
  return Field<std::string>(*this, N.CboExecutante, "CboExecutante");
}

xml::Node<std::string> TGuiaMonitoramentoShape::IndicacaoRecemNato() {
  return Field<std::string>(*this, N.IndicacaoRecemNato, "IndicacaoRecemNato");
}

xml::Node<std::string> TGuiaMonitoramentoShape::IndicacaoAcidente() {
  return Field<std::string>(*this, N.IndicacaoAcidente, "IndicacaoAcidente");
}

xml::Node<std::string> TGuiaMonitoramentoShape::CaraterAtendimento() {
  return Field<std::string>(*this, N.CaraterAtendimento, "CaraterAtendimento");
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoInternacao() {
  return Field<std::string>(*this, N.TipoInternacao, "TipoInternacao");
}

xml::Node<std::string> TGuiaMonitoramentoShape::RegimeInternacao() {
  return Field<std::string>(*this, N.RegimeInternacao, "RegimeInternacao");
}

TComplexList<IDiagnosticoCid> TGuiaMonitoramentoShape::DiagnosticosCid10() {
  // Versions whose names record has no group element get an inexistent list, not a view over
  // nothing.
  if (!N.DiagnosticosCid10) return xml::TXmlBinding::InexistentComplexList<IDiagnosticoCid>();
  // A new view is made on each call. It holds only the group list and the code element name, so it
  // never copies codes out of the tree.
  return std::make_shared<TDiagnosticosCid10List>(BindingComplexList<xml::IXmlBinding>(N.DiagnosticosCid10),
                                                  N.DiagnosticoCid);
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoAtendimento() {
  return Field<std::string>(*this, N.TipoAtendimento, "TipoAtendimento");
}

xml::Node<std::string> TGuiaMonitoramentoShape::TipoFaturamento() {
  return Field<std::string>(*this, N.TipoFaturamento, "TipoFaturamento");
}

xml::Node<int32_t> TGuiaMonitoramentoShape::DiariasAcompanhante() {
  // The two daily counts are the guide's only integer fields.
  return Field<int32_t>(*this, N.DiariasAcompanhante, "DiariasAcompanhante");
}

xml::Node<int32_t> TGuiaMonitoramentoShape::DiariasUti() { return Field<int32_t>(*this, N.DiariasUti, "DiariasUti"); }

xml::Node<std::string> TGuiaMonitoramentoShape::MotivoSaida() {
  return Field<std::string>(*this, N.MotivoSaida, "MotivoSaida");
}

std::shared_ptr<IValoresGuiaMonitoramento> TGuiaMonitoramentoShape::ValoresGuia() {
  // The guide's totals live in a child binding of their own.
  return Child<IValoresGuiaMonitoramento>(*this, N.ValoresGuia);
}

// Birth and death declarations are repeated plain values, so they use a simple list rather than a
// complex one.
TSimpleList TGuiaMonitoramentoShape::DeclaracaoNascido() { return shape::SimpleList(*this, N.DeclaracaoNascido); }

TSimpleList TGuiaMonitoramentoShape::DeclaracaoObito() { return shape::SimpleList(*this, N.DeclaracaoObito); }

TComplexList<IProcedimentoMonitoramento> TGuiaMonitoramentoShape::Procedimentos() {
  // Each procedure is a complex item with its own nested identification and values.
  return List<IProcedimentoMonitoramento>(*this, N.Procedimentos);
}

xml::Node<std::string> TDiagnosticoCidShape::DiagnosticoCid() {
  // Built straight on this binding with no `Field` label, since the node is the code element
  // itself rather than a child of it.
  return xml::Node<std::string>(shared_from_this(), N.DiagnosticoCid);
}

// ---- executing provider and beneficiary ---------------------------------------------------------

xml::Node<std::string> TContratadoExecutanteMonitoramentoShape::CNES() {
  // The executing provider's four fields are all read as strings.
  return Field<std::string>(*this, N.CNES, "CNES");
}

xml::Node<std::string> TContratadoExecutanteMonitoramentoShape::IdentificadorExecutante() {
  return Field<std::string>(*this, N.IdentificadorExecutante, "IdentificadorExecutante");
}

xml::Node<std::string> TContratadoExecutanteMonitoramentoShape::CodigoCnpjCpf() {
  return Field<std::string>(*this, N.CodigoCnpjCpf, "CodigoCnpjCpf");
}

xml::Node<std::string> TContratadoExecutanteMonitoramentoShape::MunicipioExecutante() {
  return Field<std::string>(*this, N.MunicipioExecutante, "MunicipioExecutante");
}

std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>
TDadosBeneficiarioMonitoramentoShape::IdentificacaoBeneficiario() {
  // Identification is nested one level below the beneficiary data.
  return Child<IIdentificacaoBeneficiarioMonitoramento>(*this, N.IdentificacaoBeneficiario);
}

xml::Node<std::string> TDadosBeneficiarioMonitoramentoShape::NumeroRegistroPlano() {
  return Field<std::string>(*this, N.NumeroRegistroPlano, "NumeroRegistroPlano");
}

xml::Node<std::string> TIdentificacaoBeneficiarioMonitoramentoShape::NumeroCartaoNacionalSaude() {
  // The card number is always a direct field. Only the data without card moves between versions.
  return Field<std::string>(*this, N.NumeroCartaoNacionalSaude, "NumeroCartaoNacionalSaude");
}

std::shared_ptr<IDadosSemCartaoMonitoramento> TIdentificacaoBeneficiarioMonitoramentoShape::DadosSemCartao() {
  // When the version has the element, it is resolved through `Child` on every call, and nothing is
  // cached.
  if (N.DadosSemCartao) return Child<IDadosSemCartaoMonitoramento>(*this, N.DadosSemCartao);
  // The adapter class comes from `DadosSemCartaoAdapter` applied to this binding's class, because
  // several version units share one names record and each declares its own adapter class. Caching
  // it in `FDadosSemCartao` means repeated calls return the same object.
  if (!FDadosSemCartao)
    FDadosSemCartao = xml::BindingAs<IDadosSemCartaoMonitoramento>(
        shape::MakeAdapter(*this, N.DadosSemCartaoAdapter(BindingClass())));
  return FDadosSemCartao;
}

// Read from the element's own children, unlike the adapter below.
xml::Node<std::string> TDadosSemCartaoMonitoramentoShape::Sexo() { return Field<std::string>(*this, N.Sexo, "Sexo"); }

xml::Node<xml::TDateKind> TDadosSemCartaoMonitoramentoShape::DataNascimento() {
  return Field<xml::TDateKind>(*this, N.DataNascimento, "DataNascimento");
}

xml::Node<std::string> TDadosSemCartaoMonitoramentoShape::MunicipioResidencia() {
  return Field<std::string>(*this, N.MunicipioResidencia, "MunicipioResidencia");
}

xml::Node<std::string> TDadosSemCartaoMonitoramentoAdapterShape::Sexo() {
  // Reads from `ParentBinding()`, the identification that holds these elements flat, using the
  // names this adapter was given.
  return shape::ParentField<std::string>(ParentBinding(), N.Sexo, "Sexo");
}

xml::Node<xml::TDateKind> TDadosSemCartaoMonitoramentoAdapterShape::DataNascimento() {
  // Same date kind as the element-based shape, so callers see no difference between the two forms.
  return shape::ParentField<xml::TDateKind>(ParentBinding(), N.DataNascimento, "DataNascimento");
}

xml::Node<std::string> TDadosSemCartaoMonitoramentoAdapterShape::MunicipioResidencia() {
  // Like the other adapter fields, it goes through `ParentField` on the parent binding.
  return shape::ParentField<std::string>(ParentBinding(), N.MunicipioResidencia, "MunicipioResidencia");
}

// ---- values, procedures, package details --------------------------------------------------------

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalInformado() {
  // Every guide total is a double kind.
  return Field<xml::TDoubleKind>(*this, N.ValorTotalInformado, "ValorTotalInformado");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorProcessado() {
  // The processed value sits beside the informed total, and both are read the same way.
  return Field<xml::TDoubleKind>(*this, N.ValorProcessado, "ValorProcessado");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalPagoProcedimentos() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalPagoProcedimentos, "ValorTotalPagoProcedimentos");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalDiarias() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalDiarias, "ValorTotalDiarias");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalTaxas() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalTaxas, "ValorTotalTaxas");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalMateriais() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalMateriais, "ValorTotalMateriais");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalOPME() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalOPME, "ValorTotalOPME");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalMedicamentos() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalMedicamentos, "ValorTotalMedicamentos");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorGlosaGuia() {
  return Field<xml::TDoubleKind>(*this, N.ValorGlosaGuia, "ValorGlosaGuia");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorPagoGuia() {
  return Field<xml::TDoubleKind>(*this, N.ValorPagoGuia, "ValorPagoGuia");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorPagoFornecedores() {
  return Field<xml::TDoubleKind>(*this, N.ValorPagoFornecedores, "ValorPagoFornecedores");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalTabelaPropria() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalTabelaPropria, "ValorTotalTabelaPropria");
}

xml::Node<xml::TDoubleKind> TValoresGuiaMonitoramentoShape::ValorTotalCoParticipacao() {
  // The co-participation total goes through `Field` like the other totals, with its name from the
  // names record.
  return Field<xml::TDoubleKind>(*this, N.ValorTotalCoParticipacao, "ValorTotalCoParticipacao");
}

std::shared_ptr<IIdentificacaoProcedimentoMonitoramento> TProcedimentoMonitoramentoShape::Identificacao() {
  // The identification (table and code) is a nested binding.
  return Child<IIdentificacaoProcedimentoMonitoramento>(*this, N.Identificacao);
}

std::shared_ptr<IDenteRegiao> TProcedimentoMonitoramentoShape::DenteRegiao() {
  // The tooth region is a nested binding, while the tooth face next to it is a plain string.
  return Child<IDenteRegiao>(*this, N.DenteRegiao);
}

xml::Node<std::string> TProcedimentoMonitoramentoShape::DenteFace() {
  return Field<std::string>(*this, N.DenteFace, "DenteFace");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::QuantidadeInformada() {
  // Quantities are double kinds, not integers.
  return Field<xml::TDoubleKind>(*this, N.QuantidadeInformada, "QuantidadeInformada");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::ValorInformado() {
  return Field<xml::TDoubleKind>(*this, N.ValorInformado, "ValorInformado");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::QuantidadePaga() {
  return Field<xml::TDoubleKind>(*this, N.QuantidadePaga, "QuantidadePaga");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::ValorPagoProc() {
  return Field<xml::TDoubleKind>(*this, N.ValorPagoProc, "ValorPagoProc");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::ValorPagoFornecedor() {
  return Field<xml::TDoubleKind>(*this, N.ValorPagoFornecedor, "ValorPagoFornecedor");
}

xml::Node<std::string> TProcedimentoMonitoramentoShape::CNPJFornecedor() {
  // The supplier's CNPJ is kept as a string.
  return Field<std::string>(*this, N.CNPJFornecedor, "CNPJFornecedor");
}

xml::Node<xml::TDoubleKind> TProcedimentoMonitoramentoShape::ValorCoParticipacao() {
  return Field<xml::TDoubleKind>(*this, N.ValorCoParticipacao, "ValorCoParticipacao");
}

TComplexList<IDetalhePacoteMonitoramento> TProcedimentoMonitoramentoShape::DetalhePacote() {
  // The package details are repeated complex items under the procedure.
  return List<IDetalhePacoteMonitoramento>(*this, N.DetalhePacote);
}

xml::Node<std::string> TIdentificacaoProcedimentoMonitoramentoShape::CodigoTabela() {
  // The table code is a string field next to the nested procedure code.
  return Field<std::string>(*this, N.CodigoTabela, "CodigoTabela");
}

std::shared_ptr<ICodigoProcedimentoMonitoramento> TIdentificacaoProcedimentoMonitoramentoShape::Procedimento() {
  // The group and the procedure code are a further nested binding.
  return Child<ICodigoProcedimentoMonitoramento>(*this, N.Procedimento);
}

xml::Node<std::string> TCodigoProcedimentoMonitoramentoShape::GrupoProcedimento() {
  return Field<std::string>(*this, N.GrupoProcedimento, "GrupoProcedimento");
}

xml::Node<std::string> TCodigoProcedimentoMonitoramentoShape::CodigoProcedimento() {
  return Field<std::string>(*this, N.CodigoProcedimento, "CodigoProcedimento");
}

xml::Node<std::string> TDetalhePacoteMonitoramentoShape::CodigoTabela() {
  // The package detail names its table and procedure flat, without the nested binding the
  // procedure uses.
  return Field<std::string>(*this, N.CodigoTabela, "CodigoTabela");
}

xml::Node<std::string> TDetalhePacoteMonitoramentoShape::CodigoProcedimento() {
  return Field<std::string>(*this, N.CodigoProcedimento, "CodigoProcedimento");
}

xml::Node<xml::TDoubleKind> TDetalhePacoteMonitoramentoShape::Quantidade() {
  // Read as a double kind, like the procedure's quantities.
  return Field<xml::TDoubleKind>(*this, N.Quantidade, "Quantidade");
}

}  // namespace vexo::tiss
