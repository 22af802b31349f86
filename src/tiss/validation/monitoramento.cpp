/*
 * Validates a monitoring file whose guides sit under operadoraParaAns, and caches what the
 * per-guide rules read. TMonitoramentoLoteValidation lets every file-level child accept the file
 * once, then has each guide accept the guide-tree children one guide at a time, releasing that
 * guide's bindings afterwards. When it registers, TGuiaMonitoramentoValidation fixes the context:
 * a reference date, a competência and, when there are child rows, the TUSS manager. It then hands
 * one TLeiturasMonitoramento to every rule of its subtree. That cache is keyed by the guide's
 * address: asking about another guide clears it, and each guide visit clears it before and after,
 * so readings never cross guides.
 */
#include "tiss/validation/monitoramento.h"

#include "tiss/core/exceptions.h"
#include "tiss/core/numbers.h"

namespace vexo::tiss::validation {

std::string NumeroGuiaMonitoramento(const std::shared_ptr<IGuiaMonitoramento>& Guia) {
  // A null guide gives an empty string, and an absent number gives whatever ValueOrDefault
  // returns.
  return Guia ? Guia->NumeroGuiaOperadora().ValueOrDefault() : std::string();
}

std::vector<std::shared_ptr<IGuiaMonitoramento>> GuiasMonitoramentoDoArquivo(
    const std::shared_ptr<IMonitoramento>& Monitoramento) {
  if (!Monitoramento) return {};
  std::shared_ptr<IOperadoraParaAns> operadora = Monitoramento->OperadoraParaAns();
  // Without an operadoraParaAns element the guide list is never asked for, so nothing is created.
  if (!operadora || !operadora->HasNode()) return {};
  TComplexList<IGuiaMonitoramento> guias = operadora->GuiasMonitoramento();
  return guias ? guias->AsReadOnlyList() : std::vector<std::shared_ptr<IGuiaMonitoramento>>{};
}

// ---- readings of the guide in hand -----------------------------------------------------------------

const TProcedimentoMonitoramentoLido::TIdentificacao& TProcedimentoMonitoramentoLido::Identificacao() {
  // The flag is set before reading, so an absent identification is remembered as absent and never
  // read again.
  if (FIdentificacaoLida) return FIdentificacao;
  FIdentificacaoLida = true;
  std::shared_ptr<IIdentificacaoProcedimentoMonitoramento> ident = Procedimento->Identificacao();
  if (!ident || !ident->HasNode()) return FIdentificacao;
  FIdentificacao.Tabela = ident->CodigoTabela();
  std::shared_ptr<ICodigoProcedimentoMonitoramento> procedimento = ident->Procedimento();
  // Tabela is read whenever the identification exists, but Procedimento is kept only when the code
  // element itself exists.
  if (procedimento && procedimento->HasNode()) FIdentificacao.Procedimento = std::move(procedimento);
  FIdentificacao.Ident = std::move(ident);
  return FIdentificacao;
}

const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& TProcedimentoMonitoramentoLido::Pacote() {
  // Read once; a null or empty list leaves FPacote empty for every later call.
  if (FPacoteLido) return FPacote;
  FPacoteLido = true;
  TComplexList<IDetalhePacoteMonitoramento> lista = Procedimento->DetalhePacote();
  if (lista && lista->Count() > 0) FPacote = lista->AsReadOnlyList();
  return FPacote;
}

const TProcedimentoMonitoramentoLido::TValor& TProcedimentoMonitoramentoLido::Valor(TItem AItem) {
  // AItem keys the cache: the first call for an item reads it, and later calls return the same
  // entry. The search is linear, which suits a handful of items.
  for (const TValor& valor : FValores)
    if (valor.Item == AItem) return valor;
  // The rules read six numbers of an entry: room for them at once.
  if (FValores.empty()) FValores.reserve(6);
  TValor valor;
  valor.Item = AItem;
  // AItem is a pointer to a member function of the procedure, and calling it yields that field's
  // node handle.
  valor.Handle = ((*Procedimento).*AItem)();
  // Valor is filled only when the element exists; otherwise it keeps its default.
  valor.Presente = valor.Handle.HasNode();
  if (valor.Presente) valor.Valor = valor.Handle.ValueOrDefault();
  FValores.push_back(std::move(valor));
  return FValores.back();
}

void TLeiturasMonitoramento::Guia(IGuiaMonitoramento& AGuia) {
  // Every accessor calls this first. The same guide object keeps the cache, while any other guide
  // clears all readings before its address is stored.
  if (FGuia == &AGuia) return;
  Clear();
  FGuia = &AGuia;
}

std::vector<TProcedimentoMonitoramentoLido>& TLeiturasMonitoramento::Procedimentos(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  // A null procedure list is read once and leaves the vector empty.
  if (FProcedimentosLidos) return FProcedimentos;
  FProcedimentosLidos = true;
  TComplexList<IProcedimentoMonitoramento> lista = AGuia.Procedimentos();
  if (lista)
    for (auto& procedimento : lista->AsReadOnlyList()) FProcedimentos.emplace_back(std::move(procedimento));
  return FProcedimentos;
}

namespace {

template <class T>
TCampoMonitoramentoLido<T> LerCampo(xml::Node<T> AHandle) {
  TCampoMonitoramentoLido<T> lido;
  // The value is read only when the element exists, and the handle is kept either way.
  lido.Presente = AHandle.HasNode();
  if (lido.Presente) lido.Valor = AHandle.ValueOrDefault();
  lido.Handle = std::move(AHandle);
  return lido;
}

// The block when its element exists, else null.
template <class I>
std::shared_ptr<I> Presente(std::shared_ptr<I> ABloco) {
  // Null is returned both for a null pointer and for a block whose element is absent.
  return ABloco && ABloco->HasNode() ? std::move(ABloco) : nullptr;
}

}  // namespace

const std::shared_ptr<IValoresGuiaMonitoramento>& TLeiturasMonitoramento::ValoresGuia(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  // The pair's first value marks the block as read, so an absent block is cached as null rather
  // than read again.
  if (!FValoresGuia.Lido) FValoresGuia = {true, Presente(AGuia.ValoresGuia())};
  return FValoresGuia.Valor;
}

const TDataMonitoramentoLida& TLeiturasMonitoramento::DataRealizacao(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FDataRealizacao.Lido) FDataRealizacao = {true, LerCampo(AGuia.DataRealizacao())};
  return FDataRealizacao.Valor;
}

const TTextoMonitoramentoLido& TLeiturasMonitoramento::OrigemEventoAtencao(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FOrigem.Lido) FOrigem = {true, LerCampo(AGuia.OrigemEventoAtencao())};
  return FOrigem.Valor;
}

const TTextoMonitoramentoLido& TLeiturasMonitoramento::TipoEventoAtencao(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FTipo.Lido) FTipo = {true, LerCampo(AGuia.TipoEventoAtencao())};
  return FTipo.Valor;
}

const std::shared_ptr<IContratadoExecutanteMonitoramento>& TLeiturasMonitoramento::ContratadoExecutante(
    IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FContratado.Lido) FContratado = {true, Presente(AGuia.ContratadoExecutante())};
  return FContratado.Valor;
}

const std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>& TLeiturasMonitoramento::IdentificacaoBeneficiario(
    IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FIdentificacaoBeneficiario.Lido) {
    std::shared_ptr<IDadosBeneficiarioMonitoramento> beneficiario = Presente(AGuia.Beneficiario());
    // With no beneficiary element, the identification is never asked for and is cached as null.
    FIdentificacaoBeneficiario = {true, beneficiario ? Presente(beneficiario->IdentificacaoBeneficiario()) : nullptr};
  }
  return FIdentificacaoBeneficiario.Valor;
}

const xml::TSharedText& TLeiturasMonitoramento::NumeroGuia(IGuiaMonitoramento& AGuia) {
  Guia(AGuia);
  if (!FNumeroGuia.Lido) {
    const xml::Node<std::string> numero = AGuia.NumeroGuiaOperadora();
    xml::TSharedText texto = numero.HasNode() ? xml::SharedValueOf(numero) : nullptr;
    // A missing element and an empty number both give null, so rules need test only one case.
    FNumeroGuia = {true, texto && !texto->empty() ? std::move(texto) : nullptr};
  }
  return FNumeroGuia.Valor;
}

void TLeiturasMonitoramento::Clear() {
  // FGuia is reset too, so after Clear the next accessor call binds to whatever guide it is given.
  FGuia = nullptr;
  FNumeroGuia = {};
  FProcedimentosLidos = false;
  FProcedimentos.clear();
  FValoresGuia = {};
  FDataRealizacao = {};
  FOrigem = {};
  FTipo = {};
  FContratado = {};
  FIdentificacaoBeneficiario = {};
}

// ---- lote ----------------------------------------------------------------------------------------

TMonitoramentoLoteValidation::TMonitoramentoLoteValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

void TMonitoramentoLoteValidation::RegisterValidations() { RegisterRows(FContext); }

void TMonitoramentoLoteValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) {
  ClearMessages();
  SetValidated();
  TValidationList porGuia;
  for (const auto& child : Validations()) {
    // Guide-tree validations are set aside for the per-guide loop, and every other child accepts
    // the whole file here, once.
    if (std::dynamic_pointer_cast<TGuiaMonitoramentoValidation>(child)) {
      porGuia.push_back(child);
      continue;
    }
    Monitoramento->Accept(*child);
    AddValidationMessages(*child->ValidationMessages());
  }
  // With no guide-tree children the guide list is never read.
  if (porGuia.empty()) return;
  // The guide tree's findings, copied right after each guide, are that guide's only.
  for (const auto& guia : GuiasMonitoramentoDoArquivo(Monitoramento)) {
    for (const auto& child : porGuia) {
      guia->Accept(*child);
      AddValidationMessages(*child->ValidationMessages());
    }
    // Called after all the guide's children have run, so only the elements of the guide being
    // validated stay bound.
    ReleaseBindingsBelow(*guia);
  }
}

void TLoteComMaisDeDezMilGuiasValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) {
  // Exactly 10,000 guides passes. With 10,001 the error is placed at guias[10000], the first guide
  // over the limit.
  constexpr size_t kLimite = 10000;
  ClearMessages();
  SetValidated();
  const auto guias = GuiasMonitoramentoDoArquivo(Monitoramento);
  if (guias.size() <= kLimite) {
    // Unlike the TISS lote's success, this one is placed at operadoraParaAns.
    const TFindingPlace operadora = PositionOf(Monitoramento->OperadoraParaAns());
    AddValidationMessage(TValidationMessage::CreateSuccess(
        this, "O lote não excede o limite máximo permitido de 10.000 guias.", "", operadora.Line,
        operadora.LinePos, 0));
    return;
  }
  const TFindingPlace excedente = PositionOf(guias[kLimite]);
  AddValidationMessage(TValidationMessage::CreateError(
      this,
      "De acordo com o padrão TISS, um lote de monitoramento pode conter no máximo 10.000 guias. Porém, " +
          CountText(static_cast<int64_t>(guias.size())) + " guias foram encontradas no XML.",
      "", excedente.Line, excedente.LinePos, 0));
}

// ---- guide tree ------------------------------------------------------------------------------------

TGuiaMonitoramentoValidation::TGuiaMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

const std::shared_ptr<TTussDatabase>& TGuiaMonitoramentoValidation::GetTussManager() const {
  // A guide tree whose context has no TUSS manager cannot go on, so this throws instead of
  // returning null.
  if (!FContext.TussManager) throw EValidationException::ManagerNotDefined();
  return FContext.TussManager;
}

xml::TDate TGuiaMonitoramentoValidation::GetDataAtual() const {
  // Each step checks that the element exists: reading through an absent binding would create it.
  if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(FContext.ArquivoTiss.lock())) {
    std::shared_ptr<ICabecalhoMonitoramento> cabecalho = monitoramento->Cabecalho();
    if (cabecalho && cabecalho->HasNode()) {
      std::shared_ptr<IIdentificacaoTransacaoMonitoramento> transacao = cabecalho->IdentificacaoTransacao();
      if (transacao && transacao->HasNode()) {
        // A date that does not read as one is no reference at all: taking it as 30/12/1899 would
        // make every date of every guide fail. It falls back to now, as an absent one does; the
        // schema check already reports the text itself.
        xml::Node<xml::TDateKind> data = transacao->DataRegistroTransacao();
        xml::TDate lida = 0;
        if (data.HasNode() && data.GetNode()->TryGetDate(lida)) return data.ValueOrDefault();
      }
    }
  }
  return xml::Now();
}

std::string TGuiaMonitoramentoValidation::GetCompetencia() const {
  // Any missing link in the chain from cabecalho to transaction gives an empty competência.
  if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(FContext.ArquivoTiss.lock())) {
    std::shared_ptr<ICabecalhoMonitoramento> cabecalho = monitoramento->Cabecalho();
    if (cabecalho && cabecalho->HasNode()) {
      std::shared_ptr<IIdentificacaoTransacaoMonitoramento> transacao = cabecalho->IdentificacaoTransacao();
      if (transacao && transacao->HasNode()) return transacao->CompetenciaLote().ValueOrDefault();
    }
  }
  return {};
}

namespace {

void DarLeituras(const TValidationList& AValidations, const std::shared_ptr<TLeiturasMonitoramento>& ALeituras) {
  // The walk goes through the whole subtree, not only the direct children, so rules inside nested
  // groups get the same cache.
  for (const auto& validation : AValidations) {
    if (auto* regra = dynamic_cast<TGuiaMonitoramentoBaseValidation*>(validation.get())) regra->SetLeituras(ALeituras);
    DarLeituras(validation->Validations(), ALeituras);
  }
}

}  // namespace

void TGuiaMonitoramentoValidation::RegisterValidations() {
  TRuleContext context = FContext;
  // The date and competência are fixed once, at registration, and every rule built below sees the
  // same values.
  context.DataAtual = GetDataAtual();
  context.Competencia = GetCompetencia();
  // The manager is required only when there are child rows to build, so a childless node needs
  // none.
  if (!Row().Children.empty()) context.TussManager = GetTussManager();
  RegisterRows(context);
  // The shared cache is made after RegisterRows, so the children it is handed to already exist.
  FLeituras = std::make_shared<TLeiturasMonitoramento>();
  DarLeituras(Validations(), FLeituras);
}

void TGuiaMonitoramentoValidation::Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) {
  // Nothing read of another guide, or of this one in an earlier run, is taken for this visit's.
  FLeituras->Clear();
  // This guard clears the cache when Visit ends, even if RunValidations throws, so nothing of this
  // guide is left for a later visit.
  struct TClearAfter {
    TLeiturasMonitoramento& Leituras;
    ~TClearAfter() { Leituras.Clear(); }
  } clearAfter{*FLeituras};
  RunValidations(Guia);
}

// ---- per-guide rules and groups ----------------------------------------------------------------------

TGuiaMonitoramentoBaseValidation::TGuiaMonitoramentoBaseValidation(const TRuleRow& ARow,
                                                                   const TRuleContext& AContext)
    : TNamedValidation(ARow),
      FVersaoTiss(AContext.VersaoTiss),
      FTussManager(AContext.TussManager),
      FLeituras(std::make_shared<TLeiturasMonitoramento>()) {}

void TGuiaMonitoramentoBaseValidation::SetLeituras(std::shared_ptr<TLeiturasMonitoramento> ALeituras) {
  // Until this is called, the rule uses the private cache made in its constructor, and
  // FLeiturasProprias marks the cache as no longer its own.
  FLeituras = std::move(ALeituras);
  FLeiturasProprias = false;
}

const std::shared_ptr<TTussDatabase>& TGuiaMonitoramentoBaseValidation::GetTussManager() const {
  // The same rule as the guide tree's: a missing manager throws.
  if (!FTussManager) throw EValidationException::ManagerNotDefined();
  return FTussManager;
}

TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation(const TRuleRow& ARow,
                                                                     const TRuleContext& AContext)
    : TGuiaMonitoramentoBaseValidation(ARow, AContext), FContext(AContext) {}

void TGuiaMonitoramentoGrupoValidation::RegisterValidations() {
  TRuleContext context = FContext;
  // A group builds its children with a copy of its own context, asking for the manager only when
  // it has child rows.
  if (!Row().Children.empty()) context.TussManager = GetTussManager();
  RegisterRows(context);
}

void TGuiaMonitoramentoGrupoValidation::Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) {
  // A group runs its children on the guide and reads through whatever cache it was given.
  RunValidations(Guia);
}

}  // namespace vexo::tiss::validation
