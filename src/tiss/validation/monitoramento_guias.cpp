/*
 * Holds the per-guide field rules of monitoring files. Each rule is a
 * TCampoMonitoramentoValidation: Visit prepares one guide, calls the rule's Validate, and cleans
 * up afterwards, while Erro turns each failure into an error finding that carries the rule's field
 * code and the guide's operator number. The rules read shared parts of the guide (origin, kind,
 * provider, beneficiary, dates) through Leituras(), so rules run in one guide tree read each part
 * once per guide. The date rules compare against the reference date and then run an ordering hook,
 * ValidateOrdem. The presence rules are driven by TPresencaCampo tables keyed by guide kind and
 * origin.
 */
#include "tiss/validation/monitoramento_guias.h"

#include <array>
#include <cstdio>

#include "tiss/core/numbers.h"
#include "tiss/validation/documents.h"

namespace vexo::tiss::validation {
namespace {

// Twenty zeros: the guide number of a refund and the refund identification of any other guide.
constexpr const char* kVinteZeros = "00000000000000000000";
// The origemEventoAtencao text that marks a refund, as the messages of 023 to 025 name it. Every
// comparison against it is a plain string equality, so only the exact text "4" counts as a refund.
constexpr const char* kOrigemReembolso = "4";

// The position of an element without its text (the element may be absent: no position then).
template <class T>
TFindingPlace PosicaoDe(const xml::Node<T>& AHandle) {
  // Used where a finding must point at an element other than the one checked: 010 points at
  // numeroGuia_operadora, and 034 points at the origin.
  return PositionOf(AHandle.Binding());
}

// "yyyymm" of a date.
std::string AnoMes(xml::TDate ADate) {
  // The day is decoded only because DecodeDate fills all three parts; only the year and the month
  // are printed.
  int year = 0, month = 0, day = 0;
  xml::DecodeDate(ADate, year, month, day);
  char text[16];
  // The year is padded to four digits and the month to two, so month 3 prints as "03" after the
  // year. The buffer leaves room even for a wider year.
  std::snprintf(text, sizeof text, "%04d%02d", year, month);
  return text;
}

// The date rules take the reference date from the run and carry no version.
TRuleContext SemVersao(const TRuleContext& AContext) {
  // Only the version is cleared. DataAtual and Competencia stay in the copy, although the date
  // rules take both from the original context in their own constructors.
  TRuleContext context = AContext;
  context.VersaoTiss.clear();
  return context;
}

}  // namespace

// ---- base --------------------------------------------------------------------------------------------

TCampoMonitoramentoValidation::TCampoMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                             const char* ACampo)
    : TGuiaMonitoramentoBaseValidation(ARow, AContext), FCampo(ACampo) {}

// The previous guide's findings are dropped first. A null guide still counts as validated, with no
// findings.
void TCampoMonitoramentoValidation::Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) {
  ClearMessages();
  SetValidated();
  if (!Guia) return;
  // Erro reads the guide number through this pointer, so it is set only for the length of one
  // visit.
  FGuia = Guia.get();
  // The destructor also runs when Validate throws, for example when GetTussManager raises because
  // no database was given. Because of that, FGuia never outlives the guide, and the rule's own
  // readings never carry over into the next visit.
  struct TAfter {
    TCampoMonitoramentoValidation& Regra;
    ~TAfter() {
      Regra.FGuia = nullptr;
      // Own readings are this visit's only.
      if (Regra.LeiturasProprias()) Regra.Leituras().Clear();
    }
  } after{*this};
  // The derived rule does its check here and reports each failure through Erro.
  Validate(*Guia);
}

// Every finding is an error with an empty second text and a trailing 0. The guide number comes
// from the shared readings, so all findings of one guide share one text, and the number is empty
// when Erro runs outside Visit.
void TCampoMonitoramentoValidation::Erro(std::string Reason, const TFindingPlace& APlace,
                                         std::shared_ptr<xml::ISolver> AFix) {
  auto finding = TLoteGuiasMonitoramentoValidationMessage::Create(
      this, xml::mtError, FCampo, FGuia ? Leituras().NumeroGuia(*FGuia) : xml::TSharedText(), std::move(Reason), "",
      APlace.Line, APlace.LinePos, 0);
  // The source node and the optional solver let a viewer jump to the element and offer the change
  // that AlterarValor builds.
  finding->SetSrcNode(APlace.Node);
  if (AFix) finding->Solvers().push_back(std::move(AFix));
  AddValidationMessage(std::move(finding));
}

// ---- 010 ---------------------------------------------------------------------------------------------

TCampo010Validation::TCampo010Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "010") {}

// The check is skipped when the origin is absent or is a refund. Otherwise the error fires only
// when versaoTissPrestador is missing, and since a missing element has no position, the finding
// points at numeroGuia_operadora.
void TCampo010Validation::Validate(IGuiaMonitoramento& Guia) {
  const TTextoMonitoramentoLido& origem = Leituras().OrigemEventoAtencao(Guia);
  if (!origem.Presente || origem.Valor == kOrigemReembolso) return;
  if (Guia.VersaoTissPrestador().HasNode()) return;
  Erro("A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio nº 69. ",
       PosicaoDe(Guia.NumeroGuiaOperadora()));
}

// ---- prestador -----------------------------------------------------------------------------------------

TCampo014Validation::TCampo014Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "014") {}

// Identifier type "1" is checked as a CNPJ and type "2" as a CPF. Any other type, or a missing
// identifier or code, reports nothing.
void TCampo014Validation::Validate(IGuiaMonitoramento& Guia) {
  const auto& contratado = Leituras().ContratadoExecutante(Guia);
  if (!contratado) return;
  const xml::Node<std::string> identificador = contratado->IdentificadorExecutante();
  const xml::Node<std::string> codigo = contratado->CodigoCnpjCpf();
  if (!identificador.HasNode() || !codigo.HasNode()) return;
  const std::string tipo = identificador.ValueOrDefault();
  const char* documento = nullptr;
  if (tipo == "1" && !TDocumentsValidation::IsValidCnpj(codigo.ValueOrDefault())) documento = "CNPJ";
  if (tipo == "2" && !TDocumentsValidation::IsValidCpf(codigo.ValueOrDefault())) documento = "CPF";
  // documento stays null when the code passed its own check, so at most one finding comes out.
  if (documento)
    Erro(std::string("O ") + documento + " informado do prestador executante está inválido.", PlaceOf(codigo));
}

TCampo015Validation::TCampo015Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "015") {}

// The municipality code is looked up in the database. GetTussManager is reached only when the
// element exists, so a tree without a database fails only on guides that carry
// municipioExecutante.
void TCampo015Validation::Validate(IGuiaMonitoramento& Guia) {
  const auto& contratado = Leituras().ContratadoExecutante(Guia);
  if (!contratado) return;
  const xml::Node<std::string> municipio = contratado->MunicipioExecutante();
  if (!municipio.HasNode()) return;
  if (!GetTussManager()->ExisteCidade(municipio.ValueOrDefault()))
    Erro("O código IBGE do município de localização do prestador executante está inválido.", PlaceOf(municipio));
}

// ---- beneficiário --------------------------------------------------------------------------------------

TCampo016Validation::TCampo016Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "016") {}

// The card number is checked only when present; a missing card is the concern of 017 to 019.
void TCampo016Validation::Validate(IGuiaMonitoramento& Guia) {
  const auto& identificacao = Leituras().IdentificacaoBeneficiario(Guia);
  if (!identificacao) return;
  const xml::Node<std::string> cartao = identificacao->NumeroCartaoNacionalSaude();
  if (!cartao.HasNode()) return;
  const std::string numero = cartao.ValueOrDefault();
  // The number is shown in the message through ShownValue, quoted.
  if (!TDocumentsValidation::IsValidCNS(numero))
    Erro("O número do cartão nacional de saúde \"" + xml::ShownValue(numero) + "\" está inválido.", PlaceOf(cartao));
}

TDadoSemCartaoValidation::TDadoSemCartaoValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                   const char* ACampo, const char* AFaltando)
    : TCampoMonitoramentoValidation(ARow, AContext, ACampo), FFaltando(AFaltando) {}

// Shared by 017 to 019. Nothing is checked unless identBeneficiario exists and has no card number;
// then the rule's datum must be present in dadosSemCartao.
void TDadoSemCartaoValidation::Validate(IGuiaMonitoramento& Guia) {
  const auto& identificacao = Leituras().IdentificacaoBeneficiario(Guia);
  if (!identificacao || identificacao->NumeroCartaoNacionalSaude().HasNode()) return;
  // Monitoring files of the 1.xx standard keep these data in identBeneficiario itself, where the
  // binding reports no dadosSemCartao: they are not checked, and not missed either.
  const std::shared_ptr<IDadosSemCartaoMonitoramento> dados = identificacao->DadosSemCartao();
  // The version comparison uses "3.00.00", so a "1.04.00" file reports nothing here. From 3.00.00
  // on, the finding points at identBeneficiario, because dadosSemCartao has no position.
  if (!dados || !dados->HasNode()) {
    if (IsVersionAtLeast(GetVersaoTiss(), "3.00.00")) Erro(FFaltando, PositionOf(identificacao));
    return;
  }
  // ValidateDado runs only once TemDado has confirmed that the datum exists, so the overrides can
  // read it without checking again.
  if (!TemDado(*dados)) {
    Erro(FFaltando, PlaceOf(dados));
    return;
  }
  ValidateDado(Guia, *dados);
}

TCampo017Validation::TCampo017Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDadoSemCartaoValidation(ARow, AContext, "017",
                               "Caso o cartão nacional de saúde não seja informado, é necessário informar o sexo do "
                               "beneficiário.") {}

// Sex only has to be present; its value is not checked here.
bool TCampo017Validation::TemDado(IDadosSemCartaoMonitoramento& ADados) { return ADados.Sexo().HasNode(); }

TCampo018Validation::TCampo018Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDadoSemCartaoValidation(ARow, AContext, "018",
                               "Caso o cartão nacional de saúde não seja informado, é necessário informar a data de "
                               "nascimento do beneficiário.") {}

bool TCampo018Validation::TemDado(IDadosSemCartaoMonitoramento& ADados) { return ADados.DataNascimento().HasNode(); }

// Nothing is checked without dataRealizacao. A birth date equal to the date of realization passes,
// and only a strictly later one fails.
void TCampo018Validation::ValidateDado(IGuiaMonitoramento& Guia, IDadosSemCartaoMonitoramento& ADados) {
  const TDataMonitoramentoLida& realizacao = Leituras().DataRealizacao(Guia);
  if (!realizacao.Presente) return;
  const xml::Node<xml::TDateKind> nascimento = ADados.DataNascimento();
  if (nascimento.ValueOrDefault() > realizacao.Valor)
    Erro("A data de nascimento do beneficiário deve ser menor ou igual à data de realização do procedimento.",
         PlaceOf(nascimento));
}

TCampo019Validation::TCampo019Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDadoSemCartaoValidation(ARow, AContext, "019",
                               "Caso o cartão nacional de saúde não seja informado, é necessário informar o município "
                               "de residência do beneficiário.") {}

bool TCampo019Validation::TemDado(IDadosSemCartaoMonitoramento& ADados) {
  return ADados.MunicipioResidencia().HasNode();
}

// Reached only when municipioResidencia exists. Its code must be known to the database, which
// raises when the tree was given none.
void TCampo019Validation::ValidateDado(IGuiaMonitoramento&, IDadosSemCartaoMonitoramento& ADados) {
  const xml::Node<std::string> municipio = ADados.MunicipioResidencia();
  if (!GetTussManager()->ExisteCidade(municipio.ValueOrDefault()))
    Erro("O código IBGE do município de residência do beneficiário está inválido.", PlaceOf(municipio));
}

// ---- 023 to 025 ----------------------------------------------------------------------------------------

TCampo023Validation::TCampo023Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "023") {}

// Applies only to refunds: then the provider's guide number must be exactly twenty zeros, and the
// finding offers to write them. Other origins are not checked here.
void TCampo023Validation::Validate(IGuiaMonitoramento& Guia) {
  const xml::Node<std::string> numero = Guia.NumeroGuiaPrestador();
  const TTextoMonitoramentoLido& origem = Leituras().OrigemEventoAtencao(Guia);
  if (!numero.HasNode() || !origem.Presente) return;
  if (origem.Valor == kOrigemReembolso && numero.ValueOrDefault() != kVinteZeros)
    Erro(
        "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia no prestador deve ser "
        "preenchido com \"00000000000000000000\" (20 zeros).",
        PlaceOf(numero), AlterarValor(numero, kVinteZeros));
}

TCampo024Validation::TCampo024Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "024") {}

// The same rule as 023, applied to the operator's guide number, which is also the number every
// finding of the guide carries.
void TCampo024Validation::Validate(IGuiaMonitoramento& Guia) {
  const xml::Node<std::string> numero = Guia.NumeroGuiaOperadora();
  const TTextoMonitoramentoLido& origem = Leituras().OrigemEventoAtencao(Guia);
  if (!numero.HasNode() || !origem.Presente) return;
  if (origem.Valor == kOrigemReembolso && numero.ValueOrDefault() != kVinteZeros)
    Erro(
        "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia na operadora deve ser "
        "preenchido com \"00000000000000000000\" (20 zeros).",
        PlaceOf(numero), AlterarValor(numero, kVinteZeros));
}

TCampo025Validation::TCampo025Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "025") {}

// Checked in both directions. For example, origin "1" with a refund id other than twenty zeros
// fails the first branch, and origin "4" with exactly twenty zeros fails the second. Only the
// first branch offers a fix.
void TCampo025Validation::Validate(IGuiaMonitoramento& Guia) {
  const xml::Node<std::string> reembolso = Guia.IdentificacaoReembolso();
  const TTextoMonitoramentoLido& origem = Leituras().OrigemEventoAtencao(Guia);
  if (!reembolso.HasNode() || !origem.Presente) return;
  const bool zeros = reembolso.ValueOrDefault() == kVinteZeros;
  // Every origin other than 4 wants the zeros, not only the three the text names.
  if (origem.Valor != kOrigemReembolso && !zeros)
    Erro(
        "Quando a origem da conta for igual a 1 (Rede contratada, referenciada ou credenciada), 2 (Rede própria - "
        "cooperados) ou 3 (Rede própria - demais prestadores), o campo identificação do reembolso deve ser "
        "preenchido com \"00000000000000000000\" (20 zeros).",
        PlaceOf(reembolso), AlterarValor(reembolso, kVinteZeros));
  else if (origem.Valor == kOrigemReembolso && zeros)
    Erro(
        "Quando a origem da conta for igual a 4 (Reembolso), o campo identificação do reembolso deve ser "
        "diferente de \"00000000000000000000\" (20 zeros).",
        PlaceOf(reembolso));
}

// ---- dates ---------------------------------------------------------------------------------------------

TDataMonitoramentoValidation::TDataMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                           const char* ACampo, TDataHandle AData,
                                                           const char* AAnteriorDataAtual)
    : TCampoMonitoramentoValidation(ARow, SemVersao(AContext), ACampo),
      FDataAtual(AContext.DataAtual),
      FData(AData),
      FAnteriorDataAtual(AAnteriorDataAtual) {}

// FData selects which guide date this rule checks. An absent date reports nothing, not even its
// ordering.
void TDataMonitoramentoValidation::Validate(IGuiaMonitoramento& Guia) {
  const xml::Node<xml::TDateKind> data = (Guia.*FData)();
  if (!data.HasNode()) return;
  // A reference date from the header is a day at 00:00, so that very day fails; the moment of the
  // run lets today pass.
  if (data.ValueOrDefault() >= FDataAtual) Erro(FAnteriorDataAtual, PlaceOf(data));
  // The ordering check runs even after the reference-date error, so one date can yield two
  // findings.
  ValidateOrdem(Guia, data);
}

// Fails only when the earlier date is present and strictly later than AData; equal dates pass. The
// finding points at AData, the date being checked, not at the other one.
void TDataMonitoramentoValidation::ExigirNaoAnterior(const xml::Node<xml::TDateKind>& AData,
                                                     const xml::Node<xml::TDateKind>& AAnterior, const char* AReason) {
  if (AAnterior.HasNode() && AAnterior.ValueOrDefault() > AData.ValueOrDefault()) Erro(AReason, PlaceOf(AData));
}

// Checks dataRealizacao against the reference date; this constructor sets no ordering of its own.
TCampo029Validation::TCampo029Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "029", &IGuiaMonitoramento::DataRealizacao,
                                   "A data de realização deve ser anterior à data atual.") {}

// Checks dataInicialFaturamento against the reference date.
TCampo030Validation::TCampo030Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "030", &IGuiaMonitoramento::DataInicialFaturamento,
                                   "A data de início do faturamento deve ser anterior à data atual.") {}

// Checks dataFimPeriodo against the reference date, and then checks that it is not earlier than
// the start of billing.
TCampo031Validation::TCampo031Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "031", &IGuiaMonitoramento::DataFimPeriodo,
                                   "A data final do período deve ser anterior à data atual.") {}

// The start of billing is read straight from the guide, not through the shared readings.
void TCampo031Validation::ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) {
  ExigirNaoAnterior(AData, Guia.DataInicialFaturamento(),
                    "A data final do período deve ser maior ou igual à data de início do faturamento.");
}

TCampo032Validation::TCampo032Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "032", &IGuiaMonitoramento::DataProtocoloCobranca,
                                   "A data do protocolo da cobrança deve ser anterior à data atual.") {}

// Together with 033, this enforces realization ≤ protocol ≤ payment, each step checked by the
// later date's rule.
void TCampo032Validation::ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) {
  ExigirNaoAnterior(AData, Guia.DataRealizacao(),
                    "A data do protocolo da cobrança deve ser maior ou igual à data de realização.");
}

TCampo033Validation::TCampo033Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "033", &IGuiaMonitoramento::DataPagamento,
                                   "A data do pagamento deve ser anterior à data atual.") {}

// Payment must not precede the billing protocol; a missing protocol date skips this check.
void TCampo033Validation::ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) {
  ExigirNaoAnterior(AData, Guia.DataProtocoloCobranca(),
                    "A data do pagamento deve ser maior ou igual à data do protocolo de cobrança.");
}

// The competence is kept from the original context when the tree is built; the guide tree reads it
// from the header's competenciaLote.
TCampo080Validation::TCampo080Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TDataMonitoramentoValidation(ARow, AContext, "080", &IGuiaMonitoramento::DataProcessamentoGuia,
                                   "A data do processamento da guia deve ser anterior à data atual."),
      FCompetencia(AContext.Competencia) {}

// Checked only for tipoRegistro "1" and a non-empty competence. The "yyyymm" text of the
// processing date must equal the competence text exactly, so a processing date in month 3 must
// match a competence ending in "03". A competence written in any other format never matches.
void TCampo080Validation::ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) {
  const xml::Node<std::string> tipoRegistro = Guia.TipoRegistro();
  if (!tipoRegistro.HasNode() || tipoRegistro.ValueOrDefault() != "1" || FCompetencia.empty()) return;
  if (AnoMes(AData.ValueOrDefault()) != FCompetencia)
    Erro(
        "Quando o indicador do tipo de registro for igual a 1 (inclusão), o mês e o ano da data de processamento "
        "devem ser iguais ao mês e ao ano da competência dos dados.",
        PlaceOf(AData));
}

// ---- presence by kind of guide --------------------------------------------------------------------------

// When the second error (the element is missing) depends on the origin.
enum class TOrigemDaFalta {
  PresenteNaoReembolso,  // the origin exists and is not 4
  NaoReembolso,          // the origin is not 4; a missing origin is not 4
  Qualquer,              // any origin
};

// One row per presence rule. TPresencaValidation::Validate reads it to decide when the element is
// forbidden, when it is required, and where a missing element is reported.
struct TPresencaCampo {
  const char* Campo;
  // The guide operation that yields the element checked by the rule.
  xml::Node<std::string> (IGuiaMonitoramento::*Elemento)();
  // The rule checks nothing on a guide without origin.
  bool PrecisaOrigem;
  std::array<const char*, 2> Permitidos;  // kinds of guide that may carry the element; null ends
  std::array<const char*, 2> Exigidos;    // kinds of guide that must carry it; null ends
  TOrigemDaFalta Falta;
  // The missing element is reported at the origin (034) or nowhere.
  bool FaltaNaOrigem;
  // The message used when the element is present on a guide kind outside Permitidos.
  const char* Proibido;
  // The message used when the element is absent on a guide kind in Exigidos and the origin
  // condition of Falta holds.
  const char* Faltando;
};

// A linear search. Null entries are skipped, so a one-kind row can leave its second slot null.
static bool Contem(const std::array<const char*, 2>& ATipos, const std::string& ATipo) {
  for (const char* tipo : ATipos)
    if (tipo && ATipo == tipo) return true;
  return false;
}

// The texts name both guide kinds and origins 1 to 3 also where the checks are narrower or wider.
const TPresencaCampo kCampo034{
    "034",
    &IGuiaMonitoramento::TipoConsulta,
    false,
    {"1", "2"},
    {"1", nullptr},
    TOrigemDaFalta::PresenteNaoReembolso,
    true,
    "O tipo da consulta só deverá ser informado quando o tipo da guia for igual a 1 (Consulta) ou 2 (SP/SADT) e a "
    "origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou "
    "3 (rede própria - demais prestadores).",
    "Tipo de consulta não informado. O tipo da consulta deverá ser informado quando o tipo da guia for igual a 1 "
    "(Consulta) ou 2 (SP/SADT) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 "
    "(rede própria - cooperados) ou 3 (rede própria - demais prestadores)."};

// Allowed and required on kinds 2 and 3. A guide without an origin still has to carry it, because
// NaoReembolso treats a missing origin as not a refund.
const TPresencaCampo kCampo038{
    "038",
    &IGuiaMonitoramento::CaraterAtendimento,
    false,
    {"2", "3"},
    {"2", "3"},
    TOrigemDaFalta::NaoReembolso,
    false,
    "O caráter do atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) ou 3 "
    "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria "
    "- cooperados) ou 3 (rede própria - demais prestadores).",
    "Caráter do atendimento não informado. O caráter do atendimento deverá ser informado quando o tipo da guia for "
    "igual a 2 (SP/SADT) ou 3 (Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou "
    "credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores)."};

// Kind 3 only. Guides without an origin are skipped entirely, so the NaoReembolso case only ever
// sees a present origin.
const TPresencaCampo kCampo039{
    "039",
    &IGuiaMonitoramento::TipoInternacao,
    true,
    {"3", nullptr},
    {"3", nullptr},
    TOrigemDaFalta::NaoReembolso,
    false,
    "O tipo de internação só deverá ser informado quando o tipo da guia for igual a 3 (Internação) e a origem da "
    "guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede "
    "própria - demais prestadores).",
    "Tipo de internação não informado. O tipo de internação deverá ser informado quando o tipo da guia for 3 "
    "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria "
    "- cooperados) ou 3 (rede própria - demais prestadores)."};

// Same shape as 039, applied to regimeInternacao.
const TPresencaCampo kCampo040{
    "040",
    &IGuiaMonitoramento::RegimeInternacao,
    true,
    {"3", nullptr},
    {"3", nullptr},
    TOrigemDaFalta::NaoReembolso,
    false,
    "O regime de internação só deverá ser informado quando o tipo da guia for igual a 3 (Internação) e a origem "
    "da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede "
    "própria - demais prestadores).",
    "Regime de internação não informado. O regime de internação deverá ser informado quando o tipo da guia for 3 "
    "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria "
    "- cooperados) ou 3 (rede própria - demais prestadores)."};

// Kind 2 only, skipped without an origin; it is required unless the origin is 4.
const TPresencaCampo kCampo045{
    "045",
    &IGuiaMonitoramento::TipoAtendimento,
    true,
    {"2", nullptr},
    {"2", nullptr},
    TOrigemDaFalta::NaoReembolso,
    false,
    "O tipo de atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) e a origem da "
    "guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede "
    "própria - demais prestadores).",
    "Tipo de atendimento não informado. O tipo de atendimento deverá ser informado quando o tipo da guia for 2 "
    "(SP/SADT) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - "
    "cooperados) ou 3 (rede própria - demais prestadores)."};

// Kinds 3 and 4. Qualquer makes it required even on a refund, although the message speaks of
// origins 1 to 3.
const TPresencaCampo kCampo046{
    "046",
    &IGuiaMonitoramento::TipoFaturamento,
    true,
    {"3", "4"},
    {"3", "4"},
    TOrigemDaFalta::Qualquer,
    false,
    "O tipo de faturamento só deverá ser informado quando o tipo da guia for igual a 3 (Internação) ou 4 (Odonto) "
    "e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) "
    "ou 3 (rede própria - demais prestadores).",
    "Tipo de faturamento não informado. O tipo de faturamento deverá ser informado quando o tipo da guia for 3 "
    "(Internação) ou 4 (Odonto) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 "
    "(rede própria - cooperados) ou 3 (rede própria - demais prestadores)."};

// Allowed on kinds 2 and 3, but required only on kind 3, so a kind-2 guide may omit it.
const TPresencaCampo kCampo049{
    "049",
    &IGuiaMonitoramento::MotivoSaida,
    true,
    {"2", "3"},
    {"3", nullptr},
    TOrigemDaFalta::NaoReembolso,
    false,
    "O motivo do encerramento do atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) "
    "ou 3 (Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede "
    "própria - cooperados) ou 3 (rede própria - demais prestadores).",
    "Motivo de encerramento do atendimento não informado. O motivo de encerramento deverá ser informado quando o "
    "tipo da guia for 2 (SP/SADT) ou 3 (Internação) e a origem da guia for igual a 1 (rede contratada, referenciada "
    "ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores)."};

// The row's Campo becomes the field code of every finding of this rule.
TPresencaValidation::TPresencaValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                         const TPresencaCampo& ACampo)
    : TCampoMonitoramentoValidation(ARow, AContext, ACampo.Campo), FPresenca(ACampo) {}

// Example with 034: for kind "1" without tipoConsulta and origin "1", the kind is in Exigidos and
// the origin is present and not a refund, so the error points at the origin. The same guide with
// no origin reports nothing, and kind "2" reports nothing because Exigidos lacks it.
void TPresencaValidation::Validate(IGuiaMonitoramento& Guia) {
  const TTextoMonitoramentoLido& tipo = Leituras().TipoEventoAtencao(Guia);
  const TTextoMonitoramentoLido& origem = Leituras().OrigemEventoAtencao(Guia);
  // Without a guide kind, no presence rule checks anything. Rules with PrecisaOrigem also need an
  // origin.
  if (!tipo.Presente || (FPresenca.PrecisaOrigem && !origem.Presente)) return;
  const xml::Node<std::string> elemento = (Guia.*FPresenca.Elemento)();
  const std::string& tipoGuia = tipo.Valor;
  // A present element is judged only against Permitidos; the origin is not consulted here,
  // whatever the message says of origins.
  if (elemento.HasNode()) {
    if (!Contem(FPresenca.Permitidos, tipoGuia)) Erro(FPresenca.Proibido, PlaceOf(elemento));
    return;
  }
  if (!Contem(FPresenca.Exigidos, tipoGuia)) return;
  const bool reembolso = origem.Presente && origem.Valor == kOrigemReembolso;
  bool exigido = true;
  switch (FPresenca.Falta) {
    case TOrigemDaFalta::PresenteNaoReembolso: exigido = origem.Presente && !reembolso; break;
    case TOrigemDaFalta::NaoReembolso: exigido = !reembolso; break;
    case TOrigemDaFalta::Qualquer: break;
  }
  // When FaltaNaOrigem is false, the finding has no position at all.
  if (exigido) Erro(FPresenca.Faltando, FPresenca.FaltaNaOrigem ? PosicaoDe(origem.Handle) : TFindingPlace{});
}

// Each of these rules is only its table row; every check lives in TPresencaValidation::Validate.
TCampo034Validation::TCampo034Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo034) {}
TCampo038Validation::TCampo038Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo038) {}
TCampo039Validation::TCampo039Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo039) {}
TCampo040Validation::TCampo040Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo040) {}
TCampo045Validation::TCampo045Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo045) {}
TCampo046Validation::TCampo046Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo046) {}
TCampo049Validation::TCampo049Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPresencaValidation(ARow, AContext, kCampo049) {}

}  // namespace vexo::tiss::validation
