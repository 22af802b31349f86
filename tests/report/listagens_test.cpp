// The three list reports on their own templates: the guides of a lote, the guides of a monitoring file with
// their procedures, and the findings of a run.
#include <gtest/gtest.h>

#include <filesystem>

#include "report/document.h"
#include "report/listagemguiasmonitoramento.h"
#include "report/listagemguiastiss.h"
#include "report/mensagens.h"
#include "report_fixture.h"
#include "xml/message.h"

namespace quelvar::report {
namespace {

using test::Count;
using test::PdfPages;
using test::PdfText;
using test::TempDir;
using test::ZipEntry;

// Fixed instant behind every report here; the PDF footer "Gerado em 15/03/2024 às 09:05" is
// derived from it.
const vexo::xml::TDateTime kNow = vexo::xml::EncodeDate(2024, 3, 15) + vexo::xml::EncodeTime(9, 5, 0, 0);
// Each call hands out a new fixed clock, so every report and every TPrintDocument built in these
// tests sees the same time.
std::shared_ptr<IClock> Clock() { return std::make_shared<TFixedClock>(kNow); }

// Builds a date cell in one of its states; an absent cell keeps the defaults of date 0 and empty
// text, while an invalid one carries the raw text that the reports print as given.
TDataCelula Data(TEstadoData estado, vexo::xml::TDate data = 0, std::string texto = {}) {
  TDataCelula d;
  d.Estado = estado;
  d.Data = data;
  d.Texto = std::move(texto);
  return d;
}

// Builds guides numbered 1 to quantas with node ids from 101; the total grows with the number, so
// guide 1 is 1.234,50, guide 2 is 2.469,00 and guide 3 is 3.703,50 once formatted.
std::vector<TGuiaTissLinha> GuiasTiss(int quantas) {
  std::vector<TGuiaTissLinha> guias;
  for (int i = 1; i <= quantas; ++i) {
    TGuiaTissLinha g;
    g.NodeId = 100 + i;
    g.Ordem = i;
    g.TipoGuia = "SP/SADT";
    g.NumeroGuiaPrestador = "S-" + std::to_string(i);
    g.ValorTotal = 1234.5 * i;
    g.BeneficiarioNumeroCarteira = "CART" + std::to_string(i);
    g.BeneficiarioNome = "Maria da Conceição " + std::to_string(i);
    g.AutorizacaoNumeroGuiaOperadora = "OP-" + std::to_string(i);
    g.AutorizacaoData = Data(TEstadoData::Valida, vexo::xml::EncodeDate(2023, 4, 20));
    g.AutorizacaoSenha = "SENHA" + std::to_string(i);
    g.AutorizacaoDataValidade = Data(TEstadoData::Valida, vexo::xml::EncodeDate(2023, 5, 20));
    guias.push_back(g);
  }
  return guias;
}

// Shared fixture for all three list reports.
class Listagens : public test::ReportTest {};

TEST_F(Listagens, GuiasTissListEveryGuideUnderTheHeadingsInPdfAndSpreadsheet) {
  auto guias = GuiasTiss(3);
  // A consulta without a value, an absent date and a date that is not one.
  guias[1].TipoGuia = "CONSULTA";
  // Clearing the optional total is what the later check for the missing "2.469,00" relies on.
  guias[1].ValorTotal.reset();
  guias[1].AutorizacaoData = Data(TEstadoData::Ausente);
  // "2023-04-31" is not a real day, so the cell stays invalid and the PDF must show the text
  // itself.
  guias[1].AutorizacaoDataValidade = Data(TEstadoData::Invalida, 0, "2023-04-31");
  // A plain text in the name column that must come through unchanged.
  guias[2].BeneficiarioNome = "(indisponível a partir do TISS 4.00.00)";
  const std::string dir = TempDir("listagem_guias");
  TListagemGuiasTissReport report(dir + "/lote.xml", nullptr, guias, Clock());
  // Name returns the report's identifier, not a title.
  EXPECT_EQ(report.Name(), "report.guiastiss");
  report.ExportToPDF(dir + "/guias.pdf");
  report.ExportToExcel(dir + "/guias.xlsx");

  // Every heading, value and footer string of a one-page list must be in the extracted text.
  const std::string text = PdfText(dir + "/guias.pdf");
  for (const char* s :
       {"Guias TISS", "Informações Gerais", "Dados da Guia", "Dados do Beneficiário", "Dados da Autorização", "Ordem",
        "Tipo da Guia", "Número da Guia", "Valor Total", "Número da Carteira", "Nome do Beneficiário", "Operadora",
        "Senha", "Validade", "S-1", "1.234,50", "CART1", "Maria da Conceição 1", "OP-1", "20/04/2023", "SENHA1",
        "20/05/2023", "CONSULTA", "S-3", "3.703,50", "(indisponível a partir do TISS 4.00.00)", "2023-04-31",
        "Gerado em 15/03/2024 às 09:05", "Página 1 de 1"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  // An absent date prints nothing, never the zero date; the consulta has no total.
  EXPECT_EQ(text.find("30/12/1899"), std::string::npos);
  // 2.469,00 would only appear if the cleared total of guide 2 had been printed.
  EXPECT_EQ(text.find("2.469,00"), std::string::npos);

  // Text cells live in the shared strings part and numbers in the sheet part, so each is searched
  // in its own entry.
  const std::string sheet = ZipEntry(dir + "/guias.xlsx", "xl/worksheets/sheet1.xml");
  const std::string strings = ZipEntry(dir + "/guias.xlsx", "xl/sharedStrings.xml");
  for (const char* s : {"S-1", "S-2", "S-3", "CART2", "OP-3", "SENHA3", "2023-04-31", " Validade", "Guias TISS"})
    EXPECT_NE(strings.find(s), std::string::npos) << s;
  // Numbers are stored unformatted: 1234.5 for guide 1 and 3703.5 for guide 3, as 1234.5 × 3.
  EXPECT_NE(sheet.find("<v>1234.5</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<v>3703.5</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<v>45036</v>"), std::string::npos);  // 20/04/2023 as a date serial
  // One information group (no bound file): its three values take rows 4 to 6, the headings rows 8 and 9.
  for (const char* merge : {"A8:D8", "E8:F8", "G8:J8"})
    EXPECT_NE(sheet.find(std::string("<mergeCell ref=\"") + merge + "\"/>"), std::string::npos) << merge;
  // The filter spans heading row 9 and the three guide rows 10 to 12.
  EXPECT_NE(sheet.find("<autoFilter ref=\"A9:A12\"/>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("orientation=\"landscape\""), std::string::npos);
  EXPECT_NE(sheet.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos);
  EXPECT_NE(sheet.find("fitToHeight=\"0\""), std::string::npos);
  // Margins are written in inches.
  EXPECT_NE(sheet.find("<pageMargins left=\"0.5118\" right=\"0.5118\" top=\"0.6771\" bottom=\"0.7874\""),
            std::string::npos);
  // The spreadsheet carries no page header or footer.
  EXPECT_EQ(strings.find("Gerado em"), std::string::npos);
  // "&amp;P" is the escaped page-number field of a spreadsheet header or footer, so its absence
  // means no page footer was written.
  EXPECT_EQ(sheet.find("&amp;P"), std::string::npos);
}

// Checks that a list of 250 guides is split into pages, with the headings and the "Página n de n"
// footer repeated on each one.
TEST_F(Listagens, ALongGuideListRunsOverPagesWithTheHeadingsAndPageNumbersOnEach) {
  const std::string dir = TempDir("listagem_longa");
  // 250 guides are enough to need at least five pages.
  TListagemGuiasTissReport report(dir + "/lote.xml", nullptr, GuiasTiss(250), Clock());
  report.ExportToPDF(dir + "/guias.pdf");
  // The page count comes from a print layout of the same sheet at the same time; the PDF must have
  // exactly that many pages.
  const int pages = TPrintDocument(report.ExcelFile(), kNow).PageCount();
  EXPECT_GE(pages, 5);
  EXPECT_EQ(PdfPages(dir + "/guias.pdf"), pages);
  const std::string text = PdfText(dir + "/guias.pdf");
  // The beneficiary heading occurs once per page, which shows the heading rows repeat on every
  // page.
  EXPECT_EQ(Count(text, "Nome do Beneficiário"), static_cast<size_t>(pages));
  EXPECT_NE(text.find("Página " + std::to_string(pages) + " de " + std::to_string(pages)), std::string::npos);
  // The trailing space keeps "S-1" from matching inside "S-125" or "S-250".
  for (int i : {1, 125, 250}) EXPECT_NE(text.find("S-" + std::to_string(i) + " "), std::string::npos) << i;
}

// Builds monitoring guides whose procedure count cycles by i % 3: guides 1, 4, 7… get one, guides
// 2, 5, 8… get two, and guides 3, 6, 9… get none; odd guides also get a co-participation value.
std::vector<TGuiaMonitoramentoLinha> GuiasMonitoramento(int quantas) {
  std::vector<TGuiaMonitoramentoLinha> guias;
  for (int i = 1; i <= quantas; ++i) {
    TGuiaMonitoramentoLinha g;
    g.NodeId = 500 + i;
    g.Ordem = i;
    g.TipoRegistroDescricao = "INCLUSÃO";
    g.FormaEnvioDescricao = "WEBSERVICE";
    g.ContratadoCNES = "1234567";
    g.ContratadoCnpjCpfFormatado = "12.345.678/0001-99";
    g.ContratadoMunicipioExecutante = "355030";
    g.BeneficiarioNumeroCartao = "898001234567890";
    g.BeneficiarioSexoDescricao = "FEMININO";
    g.BeneficiarioDataNascimento = Data(TEstadoData::Valida, vexo::xml::EncodeDate(1975, 12, 1));
    g.BeneficiarioMunicipioResidencia = "330455";
    g.BeneficiarioRegistroPlano = "PLANO" + std::to_string(i);
    g.GuiaTipoEventoDescricao = "SP/SADT";
    g.GuiaOrigemEventoDescricao = "REDE CONTRATADA, REFERENCIADA OU CREDENCIADA";
    g.GuiaNumeroPrestador = "P-" + std::to_string(i);
    g.GuiaNumeroOperadora = "OP-" + std::to_string(i);
    g.GuiaIdentificacaoReembolso = "R" + std::to_string(i);
    g.DataRealizacao = Data(TEstadoData::Valida, vexo::xml::EncodeDate(2023, 1, 5));
    // Every guide carries an impossible protocol date, so "2023-02-30" must show as text.
    g.DataProtocoloCobranca = Data(TEstadoData::Invalida, 0, "2023-02-30");
    g.DataProcessamentoGuia = Data(TEstadoData::Valida, vexo::xml::EncodeDate(2023, 1, 25));
    g.TipoConsulta = "1";
    g.CbosExecutante = "225125";
    g.TipoAtendimento = "04";
    g.DeclaracoesNascido = 2;
    g.ValorTotalInformado = 80;
    g.ValorProcessado = 81;
    g.ValorTotalPagoProcedimentos = 82;
    g.ValorTotalTabelaPropria = 1234.56;
    if (i % 2) g.ValorTotalCoParticipacao = 7.25;
    for (int j = 1; j <= i % 3; ++j) {
      TProcedimentoMonitoramentoLinha p;
      // A procedure shares its guide's node id.
      p.NodeId = g.NodeId;
      p.Ordem = j;
      p.CodigoTabela = "22";
      // Codes end in the procedure number, so "10101012" exists only on guides with two
      // procedures.
      p.CodigoProcedimento = "1010101" + std::to_string(j);
      p.DenteFace = "OV";
      p.QuantidadeInformada = 1.5;
      p.ValorInformado = 40;
      p.QuantidadePaga = 1;
      p.ValorPagoProc = 39.9;
      g.Procedimentos.push_back(p);
    }
    guias.push_back(g);
  }
  return guias;
}

// Checks that the monitoring list keeps all 42 columns on every page, shrinking the page to fit
// its width, and that no page break falls between a guide and its procedures.
TEST_F(Listagens, MonitoringListFitsItsFortyTwoColumnsToThePageWidthWithEachGuidesProcedures) {
  const std::string dir = TempDir("listagem_monitoramento");
  TListagemGuiasMonitoramentoReport report(dir + "/monitoramento.xml", nullptr, GuiasMonitoramento(60), Clock());
  EXPECT_EQ(report.Name(), "report.guiasmonitoramento");
  TPrintDocument doc(report.ExcelFile(), kNow);
  ASSERT_GE(doc.PageCount(), 2);
  for (int p = 0; p < doc.PageCount(); ++p) {
    // All 42 columns stay on every page instead of spilling onto further pages across.
    EXPECT_EQ(doc.Page(p).Columns.size(), 42u) << p;
    // A scale below 1 shows the page was shrunk to fit its width.
    EXPECT_LT(doc.Page(p).Scale, 1.0);
  }
  // A guide is never parted from its procedures: every page starts at a guide line or at the headings.
  const TSheet& sheet = report.ExcelFile()->Sheets[0];
  for (int p = 1; p < doc.PageCount(); ++p) {
    const TPage& page = doc.Page(p);
    // Rows lists the sheet rows of the page, starting with the repeated heading rows, so the entry
    // at RepeatedRows is the first row of the page's own content.
    const int first = page.Rows[static_cast<size_t>(page.RepeatedRows)];
    // The check relies on a guide line holding a numeric value in column 0; the message reports
    // the page and row counting from 1.
    EXPECT_TRUE(sheet.Value(first, 0).IsNumeric()) << "page " << p + 1 << " starts at row " << first + 1;
  }

  report.ExportToPDF(dir + "/monitoramento.pdf");
  report.ExportToExcel(dir + "/monitoramento.xlsx");
  const std::string text = PdfText(dir + "/monitoramento.pdf");
  // Quantities print with four decimals (1,5000) and money with two (39,90); "P-60" and "OP-59"
  // show that the last guides reach the PDF.
  for (const char* s : {"Guias Monitoramento", "Identificação da Transação", "Contratado Executante",
                        "Valores Totais da Guia", "Declarações", "Procedimento", "Tabela",
                        "Participação", "INCLUSÃO", "WEBSERVICE", "12.345.678/0001-99", "FEMININO", "01/12/1975",
                        "05/01/2023", "2023-02-30", "25/01/2023", "1.234,56", "10101012", "1,5000", "39,90", "P-60",
                        "OP-59"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  EXPECT_EQ(text.find("30/12/1899"), std::string::npos);

  const std::string xml = ZipEntry(dir + "/monitoramento.xlsx", "xl/worksheets/sheet1.xml");
  const std::string strings = ZipEntry(dir + "/monitoramento.xlsx", "xl/sharedStrings.xml");
  EXPECT_NE(xml.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos);
  // A heading group spans AD to AP, the 13 columns from 30 to 42.
  EXPECT_NE(xml.find("<mergeCell ref=\"AD8:AP8\"/>"), std::string::npos) << xml.substr(0, 2000);
  // A width entry exists for column 42, the last one.
  EXPECT_NE(xml.find("<col min=\"42\" max=\"42\""), std::string::npos);
  for (const char* s : {"Co-Participação", "Valor CoParticipação", "P-1", "P-60", "10101012"})
    EXPECT_NE(strings.find(s), std::string::npos) << s;
}

// Checks that the findings list numbers each finding from 1 and makes each row tall enough for its
// wrapped text.
TEST_F(Listagens, FindingsListNumbersEveryFindingAndGrowsARowToItsText) {
  vexo::xml::TXmlMessages findings;
  // The line number 12 is printed as the "[Linha: 12]" prefix of the message.
  findings.push_back(vexo::xml::TXmlMessage::CreateError("Elemento inválido", "<a/>", 12, 3, 40));
  std::string longo = "Texto longo";
  // Thirty repetitions make the warning long enough to wrap over many lines.
  for (int i = 0; i < 30; ++i) longo += " de uma mensagem que ocupa várias linhas";
  findings.push_back(vexo::xml::TXmlMessage::CreateWarn(longo, "", 0, 0, 0));
  // The CR LF splits the success message into two printed lines.
  findings.push_back(
      vexo::xml::TXmlMessage::CreateSuccess("Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.", "", 0, 0, 0));
  TMensagensTable tabela;
  // Preencher turns the findings into the table rows the report lays out.
  tabela.Preencher(findings);
  const std::string dir = TempDir("listagem_mensagens");
  TMensagensReport report(dir + "/lote.xml", nullptr, tabela, Clock());
  EXPECT_EQ(report.Name(), "report.mensagens");
  report.ExportToPDF(dir + "/mensagens.pdf");
  const std::string text = PdfText(dir + "/mensagens.pdf");
  for (const char* s : {"Mensagens de Validação", "Id", "Mensagem", "[Linha: 12] Elemento inválido",
                        "Arquivo válido!", "Nenhum erro foi encontrado no arquivo.", "Texto longo"})
    EXPECT_NE(text.find(s), std::string::npos) << s;

  const TSheet& sheet = report.ExcelFile()->Sheets[0];
  // Keeps the last row whose Id column holds 1, which is taken as the first finding.
  int first = -1;
  for (int r = 0; r < sheet.RowCount(); ++r)
    if (sheet.Value(r, 0) == TVariant(1)) first = r;
  ASSERT_GE(first, 0);
  // The findings take consecutive rows, so the third one, two rows below, holds Id 3.
  EXPECT_EQ(sheet.Value(first + 2, 0), TVariant(3));
  // The long text wraps over several lines and its row grows to show them; the two-line one gets two lines.
  EXPECT_GT(sheet.RowHeight(first + 1), 4 * sheet.RowHeight(first));
  // The two-line message needs more than 1.5 times the height of a one-line row.
  EXPECT_GT(sheet.RowHeight(first + 2), 1.5 * sheet.RowHeight(first));
}

}  // namespace
}  // namespace quelvar::report
