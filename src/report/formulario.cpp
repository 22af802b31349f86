/*
 * Builds the page records of the claim-form reports and picks their template. Helpers turn bound
 * TISS values into the texts the boxes print and into field names. TFormularioReport::Setup walks
 * the guides of the lote and lets the subclass append each guide's pages through MontarPaginas. In
 * MontarPaginas, TCamposGuia gathers the boxes shared by the guide's pages, NovaPagina copies them
 * onto each new record, and the section fillers write that page's item and team lines.
 * TEquipeIterator is shared across a guide's pages, so each call of PreencherEquipe carries on
 * from the member where the last one stopped.
 */
#include "report/formulario.h"

#include <algorithm>
#include <cstdio>

#include "app/core/formatadorutils.h"
#include "app/core/listasguias.h"
#include "report/exceptions.h"
#include "tiss/core/numbers.h"
#include "xml/binding.h"
#include "xml/node.h"

namespace quelvar::report {

namespace xml = vexo::xml;
using namespace vexo::tiss;

namespace {

// "%02d" pads to at least two digits: 7 gives "07", 123 gives "123", -5 gives "-5"; 16 bytes hold
// any int.
std::string DoisDigitos(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The form's page, emptied and saying that there is nothing to print, with the form's paper and margins.
std::shared_ptr<const TTemplate> TemplateSemGuias(const TTemplate& AFormulario) {
  // Works on a copy so the template passed in stays as it was; clearing Names also drops the
  // defined names that mark bands, so no band is left to repeat.
  auto t = std::make_shared<TTemplate>(AFormulario);
  TSheet& sheet = t->Workbook.Sheet(0);
  sheet.Rows.clear();
  sheet.Merges.clear();
  sheet.Names.clear();
  sheet.KeepTogether.clear();
  sheet.AutoFilter.reset();
  sheet.Columns.clear();
  sheet.Columns[0].Width = 240;
  sheet.PageSetup.PrintArea.reset();
  // The bold 28-point format is added as a new format, so cells that share format 0 keep their
  // look.
  TCellFormat format = t->Workbook.Format(0);
  format.Font.Bold = true;
  format.Font.Size = 28;
  sheet.SetValue(0, 0, TVariant(kFormularioSemGuias));
  sheet.CellAt(0, 0).Format = t->Workbook.AddFormat(format);
  sheet.Rows[0].Height = 40;
  return t;
}

}  // namespace

// ---- field names -------------------------------------------------------------------------------------

std::string Campo(int ANumero) { return "Campo" + DoisDigitos(ANumero); }

// Campo(25, 3) gives "Campo25_3"; the line number is not padded.
std::string Campo(int ANumero, int ALinha) { return Campo(ANumero) + "_" + std::to_string(ALinha); }

std::string CampoSeq(int ANumero, int ALinha, int ADigitos) {
  // CampoSeq(24, 1, 1) gives "Campo24_seq1" and CampoSeq(34, 1, 2) gives "Campo34_seq01"; any
  // ADigitos of 2 or more pads to two digits only.
  return Campo(ANumero) + "_seq" + (ADigitos >= 2 ? DoisDigitos(ALinha) : std::to_string(ALinha));
}

// ---- reading ------------------------------------------------------------------------------------------

std::shared_ptr<xml::IXmlBinding> LeituraDoBloco(const std::shared_ptr<xml::IXmlBinding>& ABloco,
                                                 const std::shared_ptr<xml::IXmlBinding>& AEnvolvente,
                                                 bool AEnvolventeLegivel) {
  // Any missing argument, or an enclosing element that cannot be read, gives null before the block
  // itself is looked at.
  if (!ABloco || !AEnvolvente || !AEnvolventeLegivel) return nullptr;
  if (Legivel(ABloco)) return ABloco;
  const auto bloco = std::dynamic_pointer_cast<xml::TXmlBinding>(ABloco);
  if (!bloco) return nullptr;
  // No parent element: it can never create its own, nor the children it is asked for.
  return xml::TXmlBinding::CreateAbsent(bloco->BindingClass(), "", nullptr, AEnvolvente);
}

// ---- values ------------------------------------------------------------------------------------------

std::string TextoCampo(const xml::Node<std::string>& AValor) { return AValor.ValueOrDefault(); }

std::string DataCampo(const xml::Node<xml::TDateKind>& AValor) { return DataCelulaDe(AValor).Exibicao(); }

// The HasNode test comes first so that GetNode only reaches an element that already exists.
std::string HoraCampo(const xml::Node<xml::TTimeKind>& AValor) {
  if (!AValor.HasNode()) return {};
  const std::shared_ptr<xml::IXmlNode> node = AValor.GetNode();  // exists: nothing is created
  if (!node || !node->IsTagNode()) return {};
  xml::TTime hora = 0;
  // A text that does not parse as a time prints as it stands.
  if (!node->TryGetTime(hora)) return node->Text();
  int h = 0, m = 0, s = 0, ms = 0;
  // Milliseconds are decoded but dropped: 8:05:30.250 prints "08:05:30".
  xml::DecodeTime(hora, h, m, s, ms);
  return DoisDigitos(h) + ":" + DoisDigitos(m) + ":" + DoisDigitos(s);
}

std::string ValorCampo(const xml::Node<xml::TDoubleKind>& AValor) { return DecimalTextBr(AValor.ValueOrDefault()); }

// Unlike ValorCampo, an absent value prints an empty box rather than "0,00".
std::string ValorCampoSePresente(const xml::Node<xml::TDoubleKind>& AValor) {
  return AValor.HasNode() ? ValorCampo(AValor) : std::string();
}

std::string SequenciaItem(int APosicao) { return DoisDigitos(APosicao) + " - "; }

std::string SequenciaEquipe(int ASequencia) { return DoisDigitos(ASequencia); }

std::pair<std::string, std::string> HorarioItem(const xml::Node<std::string>& AInicial,
                                                const xml::Node<std::string>& AFinal) {
  // One time without the other prints neither: both halves come back empty.
  if (!AInicial.HasNode() || !AFinal.HasNode()) return {};
  return {AInicial.ValueOrDefault() + " a ", AFinal.ValueOrDefault()};
}

namespace {

// The provider's code at the operator, else its CPF, else its CNPJ, else empty; the CPF and the CNPJ with
// their masks when AMascarar.
std::string CodigoDoPrestador(IContratadoDados& AContratado, bool AMascarar) {
  // The first present element wins, in this order; only the CPF and CNPJ are masked, the
  // operator's code never is.
  if (AContratado.CodigoPrestadorNaOperadora().HasNode()) return TextoCampo(AContratado.CodigoPrestadorNaOperadora());
  if (AContratado.Cpf().HasNode()) {
    const std::string cpf = TextoCampo(AContratado.Cpf());
    return AMascarar ? TFormatador::CPF(cpf) : cpf;
  }
  if (AContratado.Cnpj().HasNode()) {
    const std::string cnpj = TextoCampo(AContratado.Cnpj());
    return AMascarar ? TFormatador::CNPJ(cnpj) : cnpj;
  }
  return {};
}

}  // namespace

std::string CodigoPrestador(IContratadoDados& AContratado) { return CodigoDoPrestador(AContratado, true); }

std::string CodigoPrestadorSemMascara(IContratadoDados& AContratado) { return CodigoDoPrestador(AContratado, false); }

std::string CodigoMembroEquipe(IEquipe& AMembro) {
  // An unreadable professional code leaves the box empty; unlike CodigoDoPrestador there is no
  // CNPJ fallback.
  const auto codigo = SeLegivel(AMembro.CodigoProfissional());
  if (!codigo) return {};
  if (codigo->CodigoPrestadorNaOperadora().HasNode()) return TextoCampo(codigo->CodigoPrestadorNaOperadora());
  if (codigo->CpfContratado().HasNode()) return TFormatador::CPF(TextoCampo(codigo->CpfContratado()));
  return {};
}

int Quantidade(const std::shared_ptr<IProcedimentosExecutados>& AProcedimentos) {
  return AProcedimentos ? AProcedimentos->Count() : 0;
}

// With sections {(7 items, 5 lines), (3, 4)} the pages are max(ceil(7/5), ceil(3/4)) = max(2, 1) =
// 2; sections with 0 lines are skipped, and no items still gives 1.
int PaginasDaGuia(const std::vector<std::pair<int, int>>& AItensELinhas) {
  int paginas = 1;
  for (const auto& [itens, linhas] : AItensELinhas)
    if (linhas > 0) paginas = std::max(paginas, (itens + linhas - 1) / linhas);
  return paginas;
}

// ---- team members ------------------------------------------------------------------------------------

TEquipeIterator::TEquipeIterator(std::shared_ptr<IProcedimentosExecutados> AProcedimentos)
    : FProcedimentos(std::move(AProcedimentos)) {}

// Runs once: every public method calls it first, so any of them may be called before First.
void TEquipeIterator::Inicializar() {
  if (FInitialized) return;
  FInitialized = true;
  const int32_t procedimentos = Quantidade(FProcedimentos);
  for (int32_t p = 0; p < procedimentos; ++p) {
    const auto equipe = FProcedimentos->GetProcedimento(p)->Equipe();
    // Each member's Seq is its procedure's 1-based position, so members of the same procedure
    // share the number.
    for (const auto& membro : equipe->AsReadOnlyList()) FMapeamento.push_back({p + 1, membro});
  }
}

void TEquipeIterator::First() {
  Inicializar();
  FCurrentPos = 0;
}

std::shared_ptr<IEquipe> TEquipeIterator::Equipe() {
  Inicializar();
  return FCurrentPos < FMapeamento.size() ? FMapeamento[FCurrentPos].Equipe : nullptr;
}

int TEquipeIterator::Sequencia() {
  Inicializar();
  // -1 marks the end; SequenciaEquipe would print it as "-1".
  return FCurrentPos < FMapeamento.size() ? FMapeamento[FCurrentPos].Seq : -1;
}

bool TEquipeIterator::Next() {
  Inicializar();
  // The position never goes past the end, so Next called at the end keeps returning false.
  if (FCurrentPos < FMapeamento.size()) ++FCurrentPos;
  return FCurrentPos < FMapeamento.size();
}

int TEquipeIterator::Count() {
  Inicializar();
  return static_cast<int>(FMapeamento.size());
}

TPaginaFormulario TCamposGuia::NovaPagina(TRecordTable& APaginas) const {
  // AddRecord appends a record, and the page writes into it through its index in APaginas.
  const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
  // The shared boxes go in first, in the order they were Set, before the caller fills the page's
  // own lines.
  for (const auto& [campo, valor] : FCampos) pagina.Set(campo, valor);
  return pagina;
}

bool PreencherCabecalho(TCamposGuia& ACampos, const std::shared_ptr<IGuiaCabecalho>& ACabecalho) {
  // Nothing is set when the header cannot be read; callers use the false to skip the guide's other
  // blocks.
  if (!Legivel(ACabecalho)) return false;
  ACampos.Set(1, TextoCampo(ACabecalho->RegistroAns()));
  ACampos.Set(2, TextoCampo(ACabecalho->NumeroGuiaPrestador()));
  return true;
}

void PreencherBeneficiario(TCamposGuia& ACampos, const TCamposBeneficiario& ANumeros,
                           const std::shared_ptr<IDadosBeneficiario>& ABeneficiario) {
  if (!ABeneficiario) return;
  // A box number of 0 means the form has no such box, so the field is not read.
  if (ANumeros.Carteira) ACampos.Set(ANumeros.Carteira, TextoCampo(ABeneficiario->NumeroCarteira()));
  if (ANumeros.Nome) ACampos.Set(ANumeros.Nome, TextoCampo(ABeneficiario->NomeBeneficiario()));
  if (ANumeros.Cns) ACampos.Set(ANumeros.Cns, TextoCampo(ABeneficiario->NumeroCNS()));
  if (ANumeros.AtendimentoRN) ACampos.Set(ANumeros.AtendimentoRN, TextoCampo(ABeneficiario->AtendimentoRN()));
}

void PreencherAutorizacao(TCamposGuia& ACampos, int APrimeiro, const std::shared_ptr<IDadosAutorizacao>& AAutorizacao) {
  if (!AAutorizacao) return;
  ACampos.Set(APrimeiro, DataCampo(AAutorizacao->DataAutorizacao()));
  ACampos.Set(APrimeiro + 1, TextoCampo(AAutorizacao->Senha()));
  ACampos.Set(APrimeiro + 2, DataCampo(AAutorizacao->DataValidadeSenha()));
  ACampos.Set(APrimeiro + 3, TextoCampo(AAutorizacao->NumeroGuiaOperadora()));
}

void PreencherExecutante(TCamposGuia& ACampos, int APrimeiro, const std::shared_ptr<IDadosExecutante>& AExecutante) {
  if (!AExecutante) return;
  // Code and name need a readable contractor block; the CNES is printed from the executor either
  // way.
  if (const auto contratado = SeLegivel(AExecutante->ContratadoExecutante())) {
    ACampos.Set(APrimeiro, CodigoPrestador(*contratado));
    ACampos.Set(APrimeiro + 1, TextoCampo(contratado->Nome()));
  }
  ACampos.Set(APrimeiro + 2, TextoCampo(AExecutante->CNES()));
}

void PreencherProfissional(TCamposGuia& ACampos, int APrimeiro,
                           const std::shared_ptr<IProfissionalDados>& AProfissional) {
  if (!AProfissional) return;
  ACampos.Set(APrimeiro, TextoCampo(AProfissional->Nome()));
  ACampos.Set(APrimeiro + 1, TextoCampo(AProfissional->Conselho()));
  ACampos.Set(APrimeiro + 2, TextoCampo(AProfissional->NumeroConselho()));
  ACampos.Set(APrimeiro + 3, TextoCampo(AProfissional->UF()));
  ACampos.Set(APrimeiro + 4, TextoCampo(AProfissional->CBOS()));
}

void PreencherProcedimento(const TPaginaFormulario& APaginaFormulario, int APrimeiro, int ALinha,
                           const std::shared_ptr<IProcedimentoIdentificacao>& AProcedimento) {
  if (!AProcedimento) return;
  APaginaFormulario.Set(Campo(APrimeiro, ALinha), TextoCampo(AProcedimento->CodigoTabela()));
  APaginaFormulario.Set(Campo(APrimeiro + 1, ALinha), TextoCampo(AProcedimento->CodigoProcedimento()));
  APaginaFormulario.Set(Campo(APrimeiro + 2, ALinha), TextoCampo(AProcedimento->DescricaoProcedimento()));
}

void PreencherProcedimentos(const TPaginaFormulario& APaginaFormulario, int APrimeiroCampo, int ALinhas,
                            int ADigitosSeq, int APagina,
                            const std::shared_ptr<IProcedimentosExecutados>& AProcedimentos) {
  ItensDaPagina(APagina, ALinhas, Quantidade(AProcedimentos), [&](int linha, int k) {
    const auto proc = AProcedimentos->GetProcedimento(k);
    const auto [inicio, fim] = HorarioItem(proc->HoraInicial(), proc->HoraFinal());
    const int n = APrimeiroCampo;
    // The sequence shows the item's position in the whole guide (k + 1), not its line on the page.
    APaginaFormulario.Set(CampoSeq(n, linha, ADigitosSeq), SequenciaItem(k + 1));
    APaginaFormulario.Set(Campo(n, linha), DataCampo(proc->DataExecucao()));
    APaginaFormulario.Set(Campo(n + 1, linha), inicio);
    APaginaFormulario.Set(Campo(n + 2, linha), fim);
    // Boxes n + 3 to n + 5 are taken by PreencherProcedimento, which leaves them empty when the
    // procedure block cannot be read.
    PreencherProcedimento(APaginaFormulario, n + 3, linha, SeLegivel(proc->Procedimento()));
    APaginaFormulario.Set(Campo(n + 6, linha), ValorCampo(proc->QuantidadeExecutada()));
    APaginaFormulario.Set(Campo(n + 7, linha), TextoCampo(proc->ViaAcesso()));
    APaginaFormulario.Set(Campo(n + 8, linha), TextoCampo(proc->TecnicaUtilizada()));
    APaginaFormulario.Set(Campo(n + 9, linha), ValorCampoSePresente(proc->ReducaoAcrescimo()));
    APaginaFormulario.Set(Campo(n + 10, linha), ValorCampoSePresente(proc->ValorUnitario()));
    APaginaFormulario.Set(Campo(n + 11, linha), ValorCampoSePresente(proc->ValorTotal()));
  });
}

void PreencherEquipe(const TPaginaFormulario& APaginaFormulario, int APrimeiroCampo, int ALinhas,
                     TEquipeIterator& AEquipe) {
  for (int linha = 1; linha <= ALinhas; ++linha) {
    const auto membro = AEquipe.Equipe();
    if (!membro) break;
    const int n = APrimeiroCampo;
    APaginaFormulario.Set(Campo(n, linha), SequenciaEquipe(AEquipe.Sequencia()));
    APaginaFormulario.Set(Campo(n + 1, linha), TextoCampo(membro->GrauParticipacao()));
    APaginaFormulario.Set(Campo(n + 2, linha), CodigoMembroEquipe(*membro));
    APaginaFormulario.Set(Campo(n + 3, linha), TextoCampo(membro->NomeProfissional()));
    APaginaFormulario.Set(Campo(n + 4, linha), TextoCampo(membro->Conselho()));
    APaginaFormulario.Set(Campo(n + 5, linha), TextoCampo(membro->NumeroConselho()));
    APaginaFormulario.Set(Campo(n + 6, linha), TextoCampo(membro->UF()));
    APaginaFormulario.Set(Campo(n + 7, linha), TextoCampo(membro->CBOS()));
    // Next runs after each printed line, so after a full page the iterator already stands on the
    // first member of the next page.
    if (!AEquipe.Next()) break;
  }
}

// ---- the report --------------------------------------------------------------------------------------

TFormularioReport::TFormularioReport(std::string AFileName, const std::shared_ptr<IArquivoTiss>& AArquivoTiss,
                                     int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock)
    : TReportBase(std::move(AFileName), AArquivoTiss, std::move(AClock)),
      FArquivoTiss(AArquivoTiss),
      FGuiaNodeId(AGuiaNodeId) {}

bool TFormularioReport::Vazio() {
  // FVazio is only set by Setup, so the report runs first.
  Run();
  return FVazio;
}

void TFormularioReport::Setup(TReportSetupArgs& Args) {
  Args.SetShowPageHeaderAndFooter(false);
  Args.Report().SetValue("Date", TVariant::Date(Clock()->Now()));
  auto paginas = TRecordTable::Create(CamposPagina());
  const auto arquivo = FArquivoTiss.lock();
  // The file is held weakly; once its owner has released it, Setup throws instead of reading.
  if (!arquivo) throw EReportException("O arquivo do formulário " + Name() + " já foi fechado");
  if (const auto lote = LoteGuiasDe(*arquivo)) {
    for (const auto& guia : lote->Guias()) {
      if (!ImprimeGuia(*guia)) continue;
      // With a node identifier, every guide but the one with that element is skipped, even when
      // the form prints it.
      if (FGuiaNodeId != -1 && NodeIdDe(*guia) != FGuiaNodeId) continue;
      MontarPaginas(guia, *paginas);
      // The guide's pages hold its texts: the bindings its reading made need not stay for the rest of the lote.
      if (auto* binding = dynamic_cast<vexo::xml::TXmlBinding*>(guia.get())) binding->ReleaseChildBindings();
      // Only the first matching guide is printed; the rest of the lote is not walked.
      if (FGuiaNodeId != -1) break;
    }
  }
  // A guide that fits but appends no page also leaves the report empty.
  FVazio = paginas->RowCount() == 0;
  FPaginas = paginas;
  Args.Report().AddTable("Guia", paginas);
  // Empty: the form's template is loaded and reduced to the single message page, so no band is
  // filled.
  if (FVazio) Args.SetTemplate(TemplateSemGuias(*TTemplate::FromResource(TemplateResourceName())));
  else Args.SetTemplate(TemplateResourceName());
}

}  // namespace quelvar::report
