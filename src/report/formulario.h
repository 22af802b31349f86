// What the claim-form reports share. Each prints guides of a lote de guias on the layout of its ANS paper
// form: the template is one printed page whose rows are the band "__Guia__", repeated once per record of
// the table "Guia", one record per printed page. A record's fields are named after the numbered boxes of
// the form ("Campo07", "Campo25_3" for line 3 of field 25, "Campo24_seq1" for the sequence of that line)
// and hold the texts as printed: dates dd/mm/yyyy, money "1.234,50", whatever the machine's locale.
//
// Filling a form only reads the bound file: a block is read only where that inserts no element
// (Legivel), and absent elements print as empty boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/blocosguia.h"
#include "report/base.h"
#include "report/exceptions.h"
#include "report/table.h"
#include "tiss/core/interfaces.h"

namespace quelvar::report {

// The text of the page that a form with no guide to print shows in place of its pages.
inline constexpr const char* kFormularioSemGuias = "Nenhuma guia encontrada no lote para este formulário.";

// ---- field names -------------------------------------------------------------------------------------

// "Campo07".
std::string Campo(int ANumero);
// A field of a repeated line: "Campo25_3" (the line without leading zero).
std::string Campo(int ANumero, int ALinha);
// The sequence of a repeated line: "Campo24_seq1" with one digit, "Campo34_seq01" with two.
std::string CampoSeq(int ANumero, int ALinha, int ADigitos);

// ---- reading without changing the document -----------------------------------------------------------

// A block is read only where that inserts no element: Legivel and SeLegivel (app/core/blocosguia.h), with
// the guide's header as the element enclosing the guide's blocks.

// A block of AEnvolvente (the element that encloses it), for reading even when its element is missing:
// some versions keep values of a block outside its element (TISS 2.0x keeps the SP/SADT kind of care on
// the guide while the block is the diagnosis, and the operator's guide number in the guide's header), and
// those print whether the block's element is there or not. The block itself when SeLegivel; when its
// element is missing, a stand-in of its class over no element beside AEnvolvente, which reads what lies
// outside the block as the block does and answers the block's own values as absent, without inserting
// the block. Null when AEnvolvente cannot be read. Not for a block that binds a view of its own element
// (the 2.0x executor).
std::shared_ptr<vexo::xml::IXmlBinding> LeituraDoBloco(const std::shared_ptr<vexo::xml::IXmlBinding>& ABloco,
                                                       const std::shared_ptr<vexo::xml::IXmlBinding>& AEnvolvente,
                                                       bool AEnvolventeLegivel = true);
template <class T>
std::shared_ptr<T> LeituraDoBloco(const std::shared_ptr<T>& ABloco,
                                  const std::shared_ptr<vexo::xml::IXmlBinding>& AEnvolvente,
                                  bool AEnvolventeLegivel = true) {
  return vexo::xml::BindingAs<T>(LeituraDoBloco(std::shared_ptr<vexo::xml::IXmlBinding>(ABloco), AEnvolvente,
                                                AEnvolventeLegivel));
}

// ---- values as the forms print them ------------------------------------------------------------------

// The element's text; empty when absent.
std::string TextoCampo(const vexo::xml::Node<std::string>& AValor);
// dd/mm/yyyy; empty when absent; a text that is not a date as it stands.
std::string DataCampo(const vexo::xml::Node<vexo::xml::TDateKind>& AValor);
// hh:mm:ss; empty when absent; a text that is not a time as it stands.
std::string HoraCampo(const vexo::xml::Node<vexo::xml::TTimeKind>& AValor);
// "#,0.00" the Brazilian way ("1.234,50"); "0,00" when absent.
std::string ValorCampo(const vexo::xml::Node<vexo::xml::TDoubleKind>& AValor);
// The same, but empty when absent.
std::string ValorCampoSePresente(const vexo::xml::Node<vexo::xml::TDoubleKind>& AValor);
// The sequence column of an item line: its 1-based position with two digits at least, then " - ".
std::string SequenciaItem(int APosicao);
// The sequence column of a team line: the position of the member's procedure with two digits at least.
std::string SequenciaEquipe(int ASequencia);
// Start and end time of an item, printed only when both are there: {"08:00 a ", "09:00"}.
std::pair<std::string, std::string> HorarioItem(const vexo::xml::Node<std::string>& AInicial,
                                                const vexo::xml::Node<std::string>& AFinal);
// A provider's code: its code at the operator, else its CPF masked, else its CNPJ masked, else empty.
std::string CodigoPrestador(vexo::tiss::IContratadoDados& AContratado);
// The same without masks (the Guia de Consulta prints the numbers as the file has them).
std::string CodigoPrestadorSemMascara(vexo::tiss::IContratadoDados& AContratado);
// A team member's code: its code at the operator, else its CPF masked, else empty.
std::string CodigoMembroEquipe(vexo::tiss::IEquipe& AMembro);
// The count of a list of items of a block that may be missing (0 then, and nothing inserted).
int Quantidade(const std::shared_ptr<vexo::tiss::IProcedimentosExecutados>& AProcedimentos);

// The pages a guide needs: the largest of ceil(items / lines per page) over its sections, at least 1.
int PaginasDaGuia(const std::vector<std::pair<int, int>>& AItensELinhas);

// ---- team members ------------------------------------------------------------------------------------

// The members of the teams of all executed procedures of one guide, in order of procedure and then of
// member, as one sequence. The procedures are null when their block cannot be read.
class TEquipeIterator {
public:
  explicit TEquipeIterator(std::shared_ptr<vexo::tiss::IProcedimentosExecutados> AProcedimentos);

  void First();
  // The member at the current position; null when there is none or every member has been taken.
  std::shared_ptr<vexo::tiss::IEquipe> Equipe();
  // The 1-based position of the current member's procedure; -1 when there is no member there.
  int Sequencia();
  // Moves to the next member; false when there is none.
  bool Next();
  int Count();

private:
  struct TMapeamentoEquipe {
    int Seq;
    std::shared_ptr<vexo::tiss::IEquipe> Equipe;
  };

  void Inicializar();

  std::shared_ptr<vexo::tiss::IProcedimentosExecutados> FProcedimentos;
  std::vector<TMapeamentoEquipe> FMapeamento;
  size_t FCurrentPos = 0;
  bool FInitialized = false;
};

// ---- the page records --------------------------------------------------------------------------------

// One printed page of a guide: a record of the table "Guia".
class TPaginaFormulario {
public:
  TPaginaFormulario(TRecordTable& APaginas, int ARegistro) : FPaginas(APaginas), FRegistro(ARegistro) {}
  void Set(const std::string& ACampo, std::string AValor) const {
    FPaginas.Set(FRegistro, ACampo, TVariant(std::move(AValor)));
  }

private:
  TRecordTable& FPaginas;
  int FRegistro;
};

// The boxes a guide prints alike on each of its pages: set while the guide's blocks are read, then
// written on every page.
class TCamposGuia {
public:
  void Set(int ANumero, std::string AValor) { FCampos.emplace_back(Campo(ANumero), std::move(AValor)); }
  // A new page of the guide at the end of APaginas, with these boxes filled.
  TPaginaFormulario NovaPagina(TRecordTable& APaginas) const;

private:
  std::vector<std::pair<std::string, std::string>> FCampos;
};

// The guide as the form's kind; EReportException "A guia N não é uma guia ADescricao" when it is another.
template <class T>
std::shared_ptr<T> GuiaDoTipo(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, const char* ADescricao) {
  auto guia = std::dynamic_pointer_cast<T>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia " + ADescricao);
  return guia;
}

// The blocks several forms print, each in the form's own boxes. A null block (one that cannot be read)
// leaves its boxes empty.

// Boxes 1 and 2, the ANS registry and the provider's guide number, when the guide's header can be read;
// whether it can: the guide's other blocks are read only then (see Legivel).
bool PreencherCabecalho(TCamposGuia& ACampos, const std::shared_ptr<vexo::tiss::IGuiaCabecalho>& ACabecalho);
// The boxes of the beneficiary's fields on a form; 0 for a field the form does not print.
struct TCamposBeneficiario {
  int Carteira = 0;
  int Nome = 0;
  int Cns = 0;
  int AtendimentoRN = 0;
};
// The card number, name, CNS and newborn indicator.
void PreencherBeneficiario(TCamposGuia& ACampos, const TCamposBeneficiario& ANumeros,
                           const std::shared_ptr<vexo::tiss::IDadosBeneficiario>& ABeneficiario);
// Boxes APrimeiro to APrimeiro + 3: the date of the authorisation, the password, its validity and the
// operator's guide number.
void PreencherAutorizacao(TCamposGuia& ACampos, int APrimeiro,
                          const std::shared_ptr<vexo::tiss::IDadosAutorizacao>& AAutorizacao);
// Boxes APrimeiro to APrimeiro + 2: the executing contractor's code (CodigoPrestador) and name, when its
// block can be read, and the CNES.
void PreencherExecutante(TCamposGuia& ACampos, int APrimeiro,
                         const std::shared_ptr<vexo::tiss::IDadosExecutante>& AExecutante);
// Boxes APrimeiro to APrimeiro + 4: the professional's name, council, number in the council, UF and CBO.
void PreencherProfissional(TCamposGuia& ACampos, int APrimeiro,
                           const std::shared_ptr<vexo::tiss::IProfissionalDados>& AProfissional);

// Calls AItem(linha, k) for each line of page APagina (0-based) of a section with ALinhas lines a page that
// has an item: line linha (1-based) shows item k = ALinhas * APagina + linha - 1 of the ATotal.
template <class F>
void ItensDaPagina(int APagina, int ALinhas, int ATotal, F&& AItem) {
  for (int linha = 1; linha <= ALinhas; ++linha) {
    const int k = ALinhas * APagina + linha - 1;
    if (k >= ATotal) break;
    AItem(linha, k);
  }
}
// Boxes APrimeiro to APrimeiro + 2 of an item line: the procedure's table, code and description.
void PreencherProcedimento(const TPaginaFormulario& APaginaFormulario, int APrimeiro, int ALinha,
                           const std::shared_ptr<vexo::tiss::IProcedimentoIdentificacao>& AProcedimento);

// The executed procedures of page APagina (0-based) of a guide, ALinhas a page: line i shows the procedure
// at ALinhas * APagina + i - 1 in the fields numbered from APrimeiroCampo in the order of the forms (date,
// start and end time, table, code, description, quantity, access route, technique, factor, unit value,
// total value), with its sequence in CampoSeq(APrimeiroCampo, i, ADigitosSeq).
void PreencherProcedimentos(const TPaginaFormulario& APaginaFormulario, int APrimeiroCampo, int ALinhas,
                            int ADigitosSeq, int APagina,
                            const std::shared_ptr<vexo::tiss::IProcedimentosExecutados>& AProcedimentos);
// Up to ALinhas team lines from the iterator's current member on, in the fields numbered from
// APrimeiroCampo (sequence, degree of participation, code, name, council, number in the council, UF,
// CBO); the iterator stops after the last member it printed.
void PreencherEquipe(const TPaginaFormulario& APaginaFormulario, int APrimeiroCampo, int ALinhas,
                     TEquipeIterator& AEquipe);

// ---- the report --------------------------------------------------------------------------------------

// The base of the six claim-form reports: the guides of the lote that the form prints (every one of its
// kind, or the one whose element has the node identifier), their pages, and the form's template. The
// bound file is held without keeping it alive: the editor owns it, and the report reads it only while it
// runs.
class TFormularioReport : public TReportBase {
public:
  // The identifier of the guide's element, or -1 for every guide of the form's kind in the lote.
  int64_t GuiaNodeId() const { return FGuiaNodeId; }
  // True when no guide of the lote fits the request: the report then shows one page that says so
  // (kFormularioSemGuias), and printing and PDF export have nothing to do. Runs the report when it has
  // not run yet.
  bool Vazio() override;
  // The page records of the run (table "Guia"); null before it.
  const std::shared_ptr<TRecordTable>& Paginas() const { return FPaginas; }

protected:
  TFormularioReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                    int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock);

  // No page header or footer, the variable "Date", the table "Guia" of the pages built now, the template.
  void Setup(TReportSetupArgs& Args) override;
  void BeforeRun() override {}
  void AfterRun() override {}
  // Each record is a page of its own: a lote's pages are filled as they are drawn.
  std::string TabelaPorRegistro() const override { return "Guia"; }

  virtual std::string TemplateResourceName() const = 0;
  // The fields of the page record, as the template's tags name them.
  virtual std::vector<std::string> CamposPagina() const = 0;
  // Whether the form prints this guide (a guide of its kind).
  virtual bool ImprimeGuia(vexo::tiss::IGuiaTiss& AGuia) const = 0;
  // Appends the pages of one guide.
  virtual void MontarPaginas(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia, TRecordTable& APaginas) = 0;

private:
  std::weak_ptr<vexo::tiss::IArquivoTiss> FArquivoTiss;
  int64_t FGuiaNodeId;
  bool FVazio = false;
  std::shared_ptr<TRecordTable> FPaginas;
};

}  // namespace quelvar::report
