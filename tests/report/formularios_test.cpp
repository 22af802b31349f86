// The claim-form reports: what each form prints in its boxes (as the PDF's text shows it), how guides
// with many items run over several pages, the empty cases, and what filling a form never does.
#include <algorithm>
#include <clocale>
#include <cstring>
#include <map>
#include <set>

#include <QImage>
#include <QLocale>

#include "app/core/listasguias.h"
#include "formularios_fixture.h"
#include "report/document.h"
#include "report/engine.h"
#include "report/exceptions.h"
#include "report/formularioanexooutrasdespesas.h"
#include "report/formularioconsulta.h"
#include "report/formulariohonorarios.h"
#include "report/formularioodonto.h"
#include "report/formularioresumointernacao.h"
#include "report/formulariospsadt.h"

namespace quelvar::report::test {
namespace {

using F = TFormulario;

// Fixture of the claim-form tests. It adds nothing to ReportTest, so every TEST_F below runs under
// that class's setup and teardown.
class Formularios : public ReportTest {};

// pdftotext writes one blank where a label has two.
std::string UmEspaco(std::string s) {
  // Each pass deletes one blank of the first pair found, so a run of n blanks ends as one after
  // n-1 passes: "13 -   X" with three blanks becomes "13 - X". The search restarts from the start
  // because an erase can leave a new pair at the same place.
  for (auto p = s.find("  "); p != std::string::npos; p = s.find("  ")) s.erase(p, 1);
  return s;
}

// A label as the template writes it and the value expected in its box. NoRotulo finds both as
// plain byte substrings of the PDF text.
struct TCampo {
  const char* Rotulo;
  const char* Valor;
};

// A fixture path below tests/fixtures, the form printed from it, and the boxes that form must
// fill.
struct TCaso {
  const char* Fixture;
  F Formulario;
  std::vector<TCampo> Campos;
};

// Every value the fixture fills, beside the label of its box (or under its column's heading).
const std::vector<TCaso>& Casos() {
  // Built once on the first call and shared by two tests: the one checking boxes, and the one
  // collecting fixtures to prove filling never changes a document. Labels keep the template's own
  // spelling, with en dashes, missing blanks and joined words such as "ConselhoProfissional",
  // because they are matched byte for byte.
  static const std::vector<TCaso> casos = {
      {"tiss/v3_00_00/guia_consulta.xml", F::Consulta,
       {{"2- Nº Guia no Prestador", "C-1"}, {"1 - Registro ANS", "123456"}, {"4 - Número da Carteira", "0001"},
        {"6 – Atendimento a RN (Sim ou Não)", "N"}, {"7 – Nome", "Maria Souza"},
        {"9- Código na Operadora", "11144477735"}, {"10 - Nome do Contratado", "Clinica Sol"},
        {"11 - Código CNES", "1234567"}, {"13 - ConselhoProfissional", "6"}, {"14 - Número no Conselho", "5555"},
        {"15 - UF", "35"}, {"16 - Código CBO", "225125"}, {"17 - Indicação de Acidente", "9"},
        {"18 - Data do Atendimento", "01/03/2014"}, {"19 - Tipo de Consulta", "1"}, {"20 - Tabela", "22"},
        {"21 - Código do Procedimento", "10101012"}, {"22 - Valor do Procedimento", "150,00"}}},
      {"tiss/v4_01_00/lote_consulta.xml", F::Consulta,
       {{"2- Nº Guia no Prestador", "C-401"}, {"3 - Número da Guia Atribuído pela Operadora", "OP-401"},
        {"4 - Número da Carteira", "0401"}, {"9- Código na Operadora", "11222333000181"},
        {"12 - Nome do Profissional Executante", "Dra Ana Lima"}, {"13 - ConselhoProfissional", "06"},
        {"14 - Número no Conselho", "12345"}, {"18 - Data do Atendimento", "28/04/2023"},
        {"21 - Código do Procedimento", "10101012"}, {"22 - Valor do Procedimento", "150,00"}}},
      {"tiss/v3_00_00/guia_sp_sadt.xml", F::SpSadt,
       {{"2- Nº Guia no Prestador", "S-1"}, {"1 - Registro ANS", "123456"}, {"3 – Número da Guia Principal", "P-9"},
        {"4 - Data da Autorização", "20/02/2014"}, {"5-Senha", "S3NH4"}, {"8 - Número da Carteira", "0002"},
        {"10 - Nome", "Joao Lima"}, {"12 -Atendimento a RN", "N"}, {"13 - Código na Operadora", "88"},
        {"14 - Nome do Contratado", "Hospital Lua"}, {"16 - Conselho Profissional", "6"},
        {"17 - Número no Conselho", "4444"}, {"18 – UF", "35"}, {"19 - Código CBO", "225125"},
        {"21 - Caráter do Atendimento", "1"}, {"22 - Data da Solicitação", "19/02/2014"}, {"24 - Tabela", "22"},
        {"25 - Código do Procedimento", "40301010"}, {"26 - Descrição", "Exame"}, {"27 - Qtde. Solic.", "2,00"},
        {"28 - Qtde. Aut.", "2,00"}, {"29 - Código na Operadora", "1234"}, {"30 - Nome do Contratado", "Clinica Sol"},
        {"31 - Código CNES", "1234567"}, {"32-Tipo de Atendimento", "05"},
        {"33 - Indicação de Acidente (acidente ou doença relacionada)", "9"}, {"39 - Tabela", "22"},
        {"40 - Código do", "40301010"}, {"41 - Descrição", "Exame"}, {"42 - Qtde.", "2,00"},
        {"46 - Valor Unitário (R$)", "40,00"}, {"47 - Valor Total (R$)", "80,00"}, {"48 - Seq.Ref", "01"},
        {"49 - Grau Part.", "00"}, {"50 - Código na Operadora/CPF", "111.444.777-35"},
        {"51 - Nome do Profissional", "Ana"}, {"53 - Número no Conselho", "1"}, {"55 - Código CBO", "225125"},
        {"59 - Total de Procedimentos (R$)", "80,00"}, {"65 - Total Geral (R$)", "1.234,50"}}},
      {"tiss/v4_01_00/lote_sp_sadt.xml", F::SpSadt,
       {{"2- Nº Guia no Prestador", "S-402"}, {"3 – Número da Guia Principal", "P-400"},
        {"4 - Data da Autorização", "20/04/2023"}, {"5-Senha", "SENHA402"},
        {"7 - Número da Guia Atribuído pela Operadora", "OP-402"}, {"8 - Número da Carteira", "0402"},
        {"12 -Atendimento a RN", "S"}, {"13 - Código na Operadora", "111.444.777-35"},
        {"14 - Nome do Contratado", "Clinica Sol"}, {"15 - Nome do Profissional Solicitante", "Dr Caio Reis"},
        {"17 - Número no Conselho", "54321"}, {"18 – UF", "33"}, {"22 - Data da Solicitação", "19/04/2023"},
        {"29 - Código na Operadora", "EX-402"}, {"31 - Código CNES", "7654321"}, {"32-Tipo de Atendimento", "04"},
        {"34 - Tipo de Consulta", "2"}, {"36 - Data", "21/04/2023"},
        {"37 - Hora Inicial / 38 - Hora", "08:30:00 a 09:00:00"}, {"40 - Código do", "40301010"},
        {"45 - Fator Red./", "1,00"}, {"46 - Valor Unitário (R$)", "100,00"}, {"47 - Valor Total (R$)", "200,00"},
        {"50 - Código na Operadora/CPF", "111.444.777-35"}, {"51 - Nome do Profissional", "Dr Caio Reis"},
        {"53 - Número no Conselho", "54321"}, {"59 - Total de Procedimentos (R$)", "200,00"},
        {"61 - Total de Materiais (R$)", "30,50"}, {"65 - Total Geral (R$)", "230,50"}}},
      {"tiss/v3_00_00/guia_resumo_internacao.xml", F::ResumoInternacao,
       {{"2- Nº Guia no Prestador", "R-1"}, {"3 - Número da Guia de Solicitação de Internação", "SI-5"},
        {"4 - Data da Autorização", "01/02/2014"}, {"5 - Senha", "XPTO"}, {"8 - Número da Carteira", "0003"},
        {"10- Nome", "Rita Melo"}, {"12-Atendimento a RN", "S"}, {"13 - Código na Operadora", "11.222.333/0001-81"},
        {"14 - Nome do Contratado", "Hospital Lua"}, {"15 - Código CNES", "7654321"},
        {"16 - Caráter do Atendimento", "2"}, {"17 - Tipo de Faturamento", "4"},
        {"18- Data do Início do Faturamento", "01/02/2014"}, {"19- Hora do Início do Faturamento", "08:30:00"},
        {"20- Data do Fim do Faturamento", "05/02/2014"}, {"21- Hora do Fim do Faturamento", "17:00:00"},
        {"28 - Indicação de Acidente", "9"}, {"29 - Motivo de Encerramento da Internação", "12"},
        {"30-Número da declaração de nascido vivo", "12345678901"}, {"34 - Data", "02/02/2014"},
        {"38 - Código do", "30101010"}, {"39 - Descrição", "Cirurgia"}, {"44 - Valor Unitário", "500,00"},
        {"49 - Nome do Profissional", "Ana"}, {"48 - Código na Operadora/CPF", "111.444.777-35"},
        {"54 - Total de Procedimentos (R$)", "500,00"}, {"55 - Total de Diárias (R$)", "120,00"},
        {"61 - Total Geral (R$)", "620,00"}}},
      {"tiss/v4_01_00/lote_resumo_internacao.xml", F::ResumoInternacao,
       {{"2- Nº Guia no Prestador", "R-403"}, {"3 - Número da Guia de Solicitação de Internação", "SI-403"},
        {"7- Número da Guia Atribuído pela Operadora", "OP-403"}, {"8 - Número da Carteira", "0403"},
        {"13 - Código na Operadora", "11.222.333/0001-81"}, {"15 - Código CNES", "2345678"},
        {"19- Hora do Início do Faturamento", "07:00:00"}, {"21- Hora do Fim do Faturamento", "12:00:00"},
        {"22- Tipo de Internação", "1"}, {"29 - Motivo de Encerramento da Internação", "12"},
        {"38 - Código do", "31003079"}, {"39 - Descrição", "Apendicectomia"},
        {"45 - Valor Total (R$)", "1.250,75"}, {"48 - Código na Operadora/CPF", "M-9"},
        {"49 - Nome do Profissional", "Dr Davi Melo"}, {"51 - Número no Conselho", "99887"},
        {"61 - Total Geral (R$)", "1.250,75"}}},
      {"tiss/v3_00_00/guia_honorarios.xml", F::Honorarios,
       {{"2- Nº Guia no Prestador", "H-1"}, {"3- Nº Guia de Solicitação de Internação", "SI-5"},
        {"4 - Senha", "XPTO"}, {"6 - Número da Carteira", "0004"}, {"7 - Nome", "Luis Rocha"},
        {"8 - Atendimento a RN", "N"}, {"9 - Código na Operadora", "11.222.333/0001-81"},
        {"10 - Nome do Hospital/Local", "Hospital Lua"}, {"11-Código CNES", "7654321"},
        {"12 - Código na Operadora", "1234"}, {"13 - Nome do Contratado", "Dr Paulo"},
        {"14 - Código CNES", "1234567"}, {"15 – Data do Início do Faturamento", "01/02/2014"},
        {"16 – Data do Fim do Faturamento", "05/02/2014"}, {"17 - Data", "02/02/2014"},
        {"21 - Código do", "30101010"}, {"22 - Descrição", "Cirurgia"}, {"27 - Valor Unitário", "300,00"},
        {"38- Valor total dos honorários", "300,00"}, {"39 - Data de emissão", "06/02/2014"}}},
      {"tiss/v4_01_00/lote_honorarios.xml", F::Honorarios,
       {{"2- Nº Guia no Prestador", "H-404"}, {"5 - Número da Guia Atribuído pela Operadora", "OP-404"},
        {"9 - Código na Operadora", "HL-1"}, {"12 - Código na Operadora", "EX-404"},
        {"21 - Código do", "31003079"}, {"23 - Qtde.", "1,00"}, {"28 - Valor Total (R$)", "480,00"},
        {"29 - Seq.Ref", "01"}, {"31 - Código na Operadora/CPF", "M-9"}, {"32 - Nome do Profissional", "Dr Davi Melo"},
        {"36 - Código CBO", "225125"}, {"38- Valor total dos honorários", "480,00"},
        {"39 - Data de emissão", "06/04/2023"}}},
      {"tiss/v3_00_00/guia_odonto.xml", F::Odonto,
       {{"2- Nº Guia no Prestador", "O-1"}, {"4 - Data da Autorização", "10/02/2014"}, {"5 - Senha", "DENTE"},
        {"6 - Data de Validade da Senha", "10/04/2014"}, {"8 - Número da Carteira", "0005"},
        {"9 - Plano", "Plano Ouro"}, {"13 - Nome", "Ines Paz"}, {"21 - Código na Operadora", "321"},
        {"22 - Nome do Contratado Executante", "Dra Eva"}, {"23 - Número no CRO", "999"},
        {"31 - Código do", "81000065"}, {"32 - Descrição", "Consulta"}, {"33 - Dente/", "AS"},
        {"35 - Qtde", "1,00"}, {"37 - Valor (R$)", "45,50"}, {"39 -", "S"}, {"47 - Valor Total (R$)", "45,50"}}},
      {"tiss/v4_01_00/lote_odonto.xml", F::Odonto,
       {{"2- Nº Guia no Prestador", "O-405"}, {"7 - Número da Guia Atribuído pela Operadora", "OP-405"},
        {"8 - Número da Carteira", "0405"}, {"9 - Plano", "Plano Dente"}, {"10- Empresa", "Empresa Sorriso"},
        {"17 - Nome do Profissional Solicitante", "Dra Eva Cruz"}, {"21 - Código na Operadora", "OD-7"},
        {"23 - Número no CRO", "CRO-123"}, {"25 - Código CNES", "3456789"},
        {"26 - Nome do Profissional Executante", "Dr Ivo Pinto"}, {"29 - Código CBO", "223208"},
        {"31 - Código do", "81000065"}, {"33 - Dente/", "11"}, {"34 - Face", "O"}, {"37 - Valor (R$)", "95,00"},
        {"41 - Data de", "10/04/2023"}, {"44 - Tipo de Atendimento", "1"}, {"45 - Tipo de Faturamento", "4"},
        {"47 - Valor Total (R$)", "95,00"}}},
      {"tiss/v3_00_00/guia_resumo_internacao.xml", F::AnexoOutrasDespesas,
       {{"1 - Registro ANS", "123456"}, {"2 - Número da Guia Referenciada", "R-1"},
        {"3 - Código na Operadora", "11.222.333/0001-81"}, {"4 - Nome do Contratado", "Hospital Lua"},
        {"5 - Código CNES", "7654321"}, {"6 - CD", "05"}, {"7 - Data", "02/02/2014"},
        {"8 - Hora Inicial", "08:00:00 a 09:00:00"}, {"10 -", "18"}, {"11 - Código do Item", "60000001"},
        {"12 - Qtde.", "1,00"}, {"13 - Unidade", "036"}, {"15 - Valor Unitário (R$)", "120,00"},
        {"18 - Referência do material no fabricante", "REF-1"}, {"26 - Total de Diárias (R$)", "120,00"},
        {"27 - Total Geral (R$)", "620,00"}}},
      {"tiss/v4_01_00/lote_sp_sadt.xml", F::AnexoOutrasDespesas,
       {{"2 - Número da Guia Referenciada", "S-402"}, {"3 - Código na Operadora", "EX-402"}, {"6 - CD", "03"},
        {"11 - Código do Item", "M-1"}, {"16 - Valor Total (R$)", "30,50"}, {"20 - Descrição:", "Seringa"},
        {"23 - Total de Materiais (R$)", "30,50"}, {"27 - Total Geral (R$)", "230,50"}}},
  };
  // A reference to the function-local static, which lives until the program ends, so callers may
  // keep it.
  return casos;
}

// Binds and prints each case's fixture, then looks up each expected value beside or under its
// label in the PDF text.
TEST_F(Formularios, EveryFilledFieldPrintsInItsBoxInOldAndNewVersions) {
  for (const auto& caso : Casos()) {
    SCOPED_TRACE(caso.Fixture);
    const TLote lote = Bind(caso.Fixture);
    // With no node id the form prints every guide of its kind in the lote. The report is built on
    // a fixed clock, so its output does not depend on the day.
    const auto report = Formulario(lote, caso.Formulario);
    // Every case writes the same "campos" file; each pass reads its own PDF back before the next
    // one overwrites it.
    const TPdf pdf = PdfOf(*report, "campos");
    // Each fixture holds one guide with few items, so one form page is the whole output.
    EXPECT_EQ(pdf.Pages, 1);
    // Only the label goes through UmEspaco, because pdftotext collapses the template's double
    // blanks. Values have none to lose.
    for (const auto& campo : caso.Campos)
      EXPECT_TRUE(NoRotulo(pdf.Text, UmEspaco(campo.Rotulo), campo.Valor))
          << "\"" << campo.Valor << "\" not in the box \"" << campo.Rotulo << "\"\n"
          << pdf.Text;
    // The sequence prefix of the first item, and no page header or footer.
    EXPECT_NE(pdf.Text.find(caso.Formulario == F::Consulta ? "10101012" : "01 -"), std::string::npos);
    EXPECT_EQ(pdf.Text.find("Página"), std::string::npos);
  }
}

// ---- page records ------------------------------------------------------------------------------------

std::string Valor(const TFormularioReport& report, int page, const std::string& campo) {
  // The text of field `campo` in page record `page`, which is 0-based. A record is one printed
  // page, and a box left empty reads as "".
  return report.Paginas()->Get(page, campo).ToString();
}

// Edit for Repetir that gives the i-th copy of a procedure its own code, 403010 followed by 10+i:
// i=1 gives "40301011" and i=7 gives "40301017". Pages can then be told apart by their codes.
std::string ComCodigo(std::string proc, int i) {
  return Trocar(std::move(proc), "40301010", "403010" + std::to_string(10 + i));
}

// Edit for Repetir that renames the i-th copy of a team member: i=3 gives "Membro 3". Trocar
// records a failure if the fixture's member is named otherwise.
std::string ComNome(std::string membro, int i) {
  return Trocar(std::move(membro), "<ans:nomeProf>Dr Caio Reis", "<ans:nomeProf>Membro " + std::to_string(i));
}

TEST_F(Formularios, SpSadtRunsItsProceduresAndTeamOverPages) {
  // Read once. Each block below builds its own variant of this text, so the blocks do not affect
  // one another.
  const std::string base = TissFixture("tiss/v4_01_00/lote_sp_sadt.xml");
  {
    // Seven procedures, two members: two pages, the header and totals on both.
    std::string text = Repetir(base, "equipeSadt", 2, ComNome);
    // The first procedure element is copied seven times. At that point it already carries the two
    // members doubled above.
    text = Repetir(text, "procedimentoExecutado", 7, [](std::string p, int i) {
      // Repetir with a count of 0 drops only the first <ans:equipeSadt> it finds. The two nested
      // calls therefore remove both members each later copy inherited, before its code is changed.
      if (i > 1) p = Repetir(Repetir(p, "equipeSadt", 0), "equipeSadt", 0);  // the team of the first only
      return ComCodigo(std::move(p), i);
    });
    // The default path "lote.xml" is enough, since only the bound text is read.
    const TLote lote = BindText(text);
    const auto report = Formulario(lote, F::SpSadt);
    const TPdf pdf = PdfOf(*report, "spsadt_sete");
    // At five procedure lines a page, seven procedures need two pages. The two members fit the
    // four team lines of page 1.
    ASSERT_EQ(pdf.Pages, 2);
    // One page record per printed page.
    ASSERT_EQ(report->Paginas()->RowCount(), 2);
    const std::vector<std::pair<std::string, std::string>> page1 = {
        {"Campo24_seq1", "01 - "}, {"Campo25_1", "40301011"}, {"Campo36_seq5", "05 - "}, {"Campo40_5", "40301015"},
        {"Campo48_1", "01"},       {"Campo51_1", "Membro 1"}, {"Campo48_2", "01"},     {"Campo51_2", "Membro 2"},
        {"Campo51_3", ""},         {"Campo02", "S-402"},      {"Campo65", "230,50"}};
    // The field name is streamed on failure, so a wrong box is named in the output.
    for (const auto& [campo, valor] : page1) EXPECT_EQ(Valor(*report, 0, campo), valor) << campo;
    // Procedures 6 and 7 take slots 1 and 2 of page 2 and slot 3 stays empty. Both members went on
    // page 1, so page 2's team lines stay empty.
    const std::vector<std::pair<std::string, std::string>> page2 = {
        {"Campo24_seq1", "06 - "}, {"Campo25_1", "40301016"}, {"Campo36_seq2", "07 - "}, {"Campo40_2", "40301017"},
        {"Campo24_seq3", ""},      {"Campo40_3", ""},         {"Campo48_1", ""},      {"Campo51_1", ""},
        {"Campo02", "S-402"},      {"Campo65", "230,50"}};
    for (const auto& [campo, valor] : page2) EXPECT_EQ(Valor(*report, 1, campo), valor) << campo;
    // Page 2 is the text after the PDF's first form feed.
    const std::string second = pdf.Page(2);
    EXPECT_NE(second.find("06 -"), std::string::npos);
    EXPECT_NE(second.find("40301017"), std::string::npos);
    // The fifth procedure prints on page 1 only, never again on page 2.
    EXPECT_EQ(second.find("40301015"), std::string::npos);
    // The header is repeated on each page of a guide.
    EXPECT_NE(second.find("S-402"), std::string::npos);
  }
  {
    // One procedure, nine members: three pages, the procedure on page 1 only, each member with "01".
    const TLote lote = BindText(Repetir(base, "equipeSadt", 9, ComNome));
    const auto report = Formulario(lote, F::SpSadt);
    // Run fills the page records without writing a file. In the block above, the PDF export did
    // that.
    report->Run();
    // Nine members at four team lines a page give three pages, although there is a single
    // procedure.
    ASSERT_EQ(report->Paginas()->RowCount(), 3);
    EXPECT_EQ(Valor(*report, 0, "Campo40_1"), "40301010");
    // Procedure lines after page 1 stay empty; only the team runs on.
    EXPECT_EQ(Valor(*report, 1, "Campo40_1"), "");
    EXPECT_EQ(Valor(*report, 2, "Campo24_seq1"), "");
    // Four team lines a page: members 1 to 4, then 5 to 8, then member 9 alone with three empty
    // lines.
    const char* nomes[3][4] = {{"Membro 1", "Membro 2", "Membro 3", "Membro 4"},
                               {"Membro 5", "Membro 6", "Membro 7", "Membro 8"},
                               {"Membro 9", "", "", ""}};
    for (int p = 0; p < 3; ++p)
      for (int i = 1; i <= 4; ++i) {
        // Campo(51, i) names the i-th team line's box, e.g. "Campo51_2".
        EXPECT_EQ(Valor(*report, p, Campo(51, i)), nomes[p][i - 1]) << p << "/" << i;
        // The first character tests for a non-empty name. Each filled line shows "01" because all
        // nine members belong to procedure 1.
        EXPECT_EQ(Valor(*report, p, Campo(48, i)), *nomes[p][i - 1] ? "01" : "") << p << "/" << i;
      }
  }
  {
    // No procedure at all: one page with the header and the totals.
    const TLote lote = BindText(Repetir(base, "procedimentosExecutados", 0));
    // Repetir with 0 removes the whole procedimentosExecutados block, so the guide has no item at
    // all.
    const auto report = Formulario(lote, F::SpSadt);
    report->Run();
    // A guide without items still prints one page.
    ASSERT_EQ(report->Paginas()->RowCount(), 1);
    EXPECT_EQ(Valor(*report, 0, "Campo24_seq1"), "");
    EXPECT_EQ(Valor(*report, 0, "Campo48_1"), "");
    EXPECT_EQ(Valor(*report, 0, "Campo02"), "S-402");
    // The procedures' total keeps the guide's own value although no procedure is left, so it is
    // not a sum of the printed lines.
    EXPECT_EQ(Valor(*report, 0, "Campo59"), "200,00");
  }
}

// The 2.0x versions keep some values of a block outside its element (the SP/SADT kind of care on the
// guide while the block is the diagnosis, the operator's number in the header, the OPM total in the OPM
// block), and 3.00 the dental plan beside the beneficiary's block: they print when the block is missing.
TEST_F(Formularios, ValuesKeptOutsideTheirBlockPrintWithoutIt) {
  // A 2.01.03 guide whose diagnosis block and expense identifier are removed in the cases below.
  const std::string sadt = TissFixture("tiss/v2_01_03/guia_sp_sadt.xml");
  const std::string lote = TissFixture("tiss/v2_01_03/lote_cinco_tipos.xml");
  // A hand-written OPM block whose valorTotalOPM of 654.30 must print as "654,30" in field 58 of
  // the internação form. Case four puts it in place of the fixture's valorTotal.
  const std::string opm =
      "<ans:OPMUtilizadas><ans:OPM><ans:identificacaoOPM><ans:OPM><ans:codigo>70000001</ans:codigo>"
      "<ans:tipoTabela>98</ans:tipoTabela></ans:OPM><ans:quantidade>1</ans:quantidade></ans:identificacaoOPM>"
      "</ans:OPM><ans:valorTotalOPM>654.30</ans:valorTotalOPM></ans:OPMUtilizadas>";
  // The guide text as bound, the form to print, and the boxes whose values must still print.
  struct Caso {
    std::string Texto;
    F Formulario;
    std::vector<TCampo> Campos;
  } casos[] = {
      {Repetir(sadt, "diagnosticoAtendimento", 0), F::SpSadt, {{"32-Tipo de Atendimento", "05"}}},
      {TissFixture("tiss/v2_02_03/lote_sp_sadt_sem_blocos_opcionais.xml"), F::SpSadt,
       {{"32-Tipo de Atendimento", "05"}, {"7 - Número da Guia Atribuído pela Operadora", "9002"},
        {"62- Total de OPME (R$)", "321,40"}}},
      {TissFixture("tiss/v2_02_03/lote_sp_sadt_sem_blocos_opcionais.xml"), F::AnexoOutrasDespesas,
       {{"24 - Total de OPME (R$)", "321,40"}}},
      {Trocar(Trocar(lote, "<ans:numeroGuiaPrestador>3003</ans:numeroGuiaPrestador>",
                     "<ans:numeroGuiaPrestador>3003</ans:numeroGuiaPrestador>"
                     "<ans:numeroGuiaOperadora>9003</ans:numeroGuiaOperadora>"),
              "<ans:valorTotal>\n              <ans:totalGeral>1200.50</ans:totalGeral>\n            </ans:valorTotal>", opm),
       F::ResumoInternacao,
       {{"7- Número da Guia Atribuído pela Operadora", "9003"}, {"58 - Total de OPME (R$)", "654,30"}}},
      // An expense without its identifier still has its date and amounts.
      {Repetir(sadt, "identificadorDespesa", 0), F::AnexoOutrasDespesas,
       {{"7 - Data", "11/03/2011"}, {"16 - Valor Total (R$)", "50,75"}}},
      {Repetir(TissFixture("tiss/v3_00_00/guia_odonto.xml"), "dadosBeneficiario", 0), F::Odonto,
       {{"9 - Plano", "Plano Ouro"}}},
  };
  // Cases are walked by index, so SCOPED_TRACE names the failing case by its position.
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& caso = casos[i];
    SCOPED_TRACE(i);
    const TLote lote = BindText(caso.Texto);
    // The serialised document before printing. Comparing it after shows that reading around a
    // missing block leaves the text unchanged.
    const std::string antes = lote.Xml->DocumentNode()->Xml();
    // The report is a temporary that lives only through the export.
    const TPdf pdf = PdfOf(*Formulario(lote, caso.Formulario), "fora_do_bloco");
    for (const auto& campo : caso.Campos)
      EXPECT_TRUE(NoRotulo(pdf.Text, UmEspaco(campo.Rotulo), campo.Valor))
          << "\"" << campo.Valor << "\" not in the box \"" << campo.Rotulo << "\"\n"
          << pdf.Text;
    // The same serialisation after printing.
    EXPECT_EQ(lote.Xml->DocumentNode()->Xml(), antes);
  }
}

TEST_F(Formularios, ItemTimesPrintOnlyWithBothEnds) {
  const std::string base = TissFixture("tiss/v4_01_00/lote_sp_sadt.xml");
  // Removes the item's end time while its start time stays.
  const TLote lote = BindText(Trocar(base, "<ans:horaFinal>09:00:00</ans:horaFinal>", ""));
  const auto report = Formulario(lote, F::SpSadt);
  report->Run();
  // With either end missing neither box prints, so a lone start time never shows.
  EXPECT_EQ(Valor(*report, 0, "Campo37_1"), "");
  EXPECT_EQ(Valor(*report, 0, "Campo38_1"), "");
  const TLote both = Bind("tiss/v4_01_00/lote_sp_sadt.xml");
  const auto complete = Formulario(both, F::SpSadt);
  complete->Run();
  // The start time carries its " a " joiner in field 37 and the end fills field 38, so the two
  // boxes read "08:30:00 a 09:00:00" side by side.
  EXPECT_EQ(Valor(*complete, 0, "Campo37_1"), "08:30:00 a ");
  EXPECT_EQ(Valor(*complete, 0, "Campo38_1"), "09:00:00");
}

// SP/SADT field 13 masks the solicitor's CPF as 111.444.777-35. The second case swaps it for a
// CNPJ, masked as 11.222.333/0001-81. Consulta's field 9 prints the same kinds of numbers as bare
// digits.
TEST_F(Formularios, ProviderCodesFallBackToMaskedCpfAndCnpjExceptOnTheConsultaForm) {
  const std::string sadt = TissFixture("tiss/v4_01_00/lote_sp_sadt.xml");
  struct Caso {
    std::string Texto;
    F Formulario;
    const char* Campo;
    const char* Esperado;
  } casos[] = {
      {sadt, F::SpSadt, "Campo13", "111.444.777-35"},
      {Trocar(sadt, "<ans:cpfContratado>11144477735</ans:cpfContratado>\n            </ans:contratadoSolicitante>",
              "<ans:cnpjContratado>11222333000181</ans:cnpjContratado>\n            </ans:contratadoSolicitante>"),
       F::SpSadt, "Campo13", "11.222.333/0001-81"},
      {sadt, F::SpSadt, "Campo29", "EX-402"},
      {TissFixture("tiss/v3_00_00/guia_consulta.xml"), F::Consulta, "Campo09", "11144477735"},
      {TissFixture("tiss/v4_01_00/lote_consulta.xml"), F::Consulta, "Campo09", "11222333000181"},
      // The executing provider of the fees form prints its code at the operator only.
      {Trocar(TissFixture("tiss/v4_01_00/lote_honorarios.xml"),
              "<ans:codigonaOperadora>EX-404</ans:codigonaOperadora>", ""),
       F::Honorarios, "Campo12", ""},
  };
  // Each case binds its own text, so the edits of one never reach another.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Campo);
    const TLote lote = BindText(c.Texto);
    const auto report = Formulario(lote, c.Formulario);
    report->Run();
    // Field values are read from the first page record; every case's guide prints on one page.
    EXPECT_EQ(Valor(*report, 0, c.Campo), c.Esperado);
  }
}

TEST_F(Formularios, AbsentDatesStayEmptyAndAbsentValuesPrintAsTheFormSays) {
  {
    // A consultation without its date and its value: an empty date box and "0,00".
    std::string text = TissFixture("tiss/v3_00_00/guia_consulta.xml");
    // Removes the consultation's date element entirely, not just its text.
    text = Trocar(text, "<ans:dataAtendimento>2014-03-01</ans:dataAtendimento>", "");
    // Removes the procedure's value element as well.
    text = Trocar(text, "<ans:valorProcedimento>150.00</ans:valorProcedimento>", "");
    const TLote lote = BindText(text);
    const auto report = Formulario(lote, F::Consulta);
    report->Run();
    // A date the guide lacks leaves its box empty.
    EXPECT_EQ(Valor(*report, 0, "Campo18"), "");
    // A missing value prints "0,00", unlike a missing date.
    EXPECT_EQ(Valor(*report, 0, "Campo22"), "0,00");
    // Field 5 is one this form never fills; its widest value in MaioresValores is "-".
    EXPECT_EQ(Valor(*report, 0, "Campo05"), "");
  }
  {
    // A time of day that is not one prints as written; totals the guide lacks stay empty.
    const std::string text = Trocar(TissFixture("tiss/v3_00_00/guia_resumo_internacao.xml"),
                                    "<ans:horaInicioFaturamento>08:30:00<", "<ans:horaInicioFaturamento>8h30<");
    // The start time was replaced by the text "8h30", which is not a time of day.
    const TLote lote = BindText(text);
    const auto report = Formulario(lote, F::ResumoInternacao);
    report->Run();
    // The text that is not a time prints exactly as written, with no conversion.
    EXPECT_EQ(Valor(*report, 0, "Campo19"), "8h30");
    // The end time, untouched by the edit, still prints as the fixture gives it.
    EXPECT_EQ(Valor(*report, 0, "Campo21"), "17:00:00");
    // A total the guide lacks stays empty rather than printing "0,00".
    EXPECT_EQ(Valor(*report, 0, "Campo57"), "");
    // The total geral of the guide still prints beside the empty total.
    EXPECT_EQ(Valor(*report, 0, "Campo61"), "620,00");
  }
}

TEST_F(Formularios, ResumoInternacaoPagesAndDeclarations) {
  const std::string base = TissFixture("tiss/v3_00_00/guia_resumo_internacao.xml");
  {
    // Eleven procedures without a team: the eleventh opens page 2 on its first line.
    const std::string semEquipe = Repetir(Repetir(base, "identEquipe", 0), "identEquipe", 0);
    // The two Repetir calls with 0 just above remove the fixture's two team members one at a time.
    // Each copy of the procedure gets code 301010 followed by 10+i, so the eleventh becomes
    // "30101021".
    const TLote lote = BindText(Repetir(semEquipe, "procedimentoExecutado", 11, [](std::string p, int i) {
      return Trocar(std::move(p), "30101010", "301010" + std::to_string(10 + i));
    }));
    const auto report = Formulario(lote, F::ResumoInternacao);
    report->Run();
    // Ten procedure lines a page: eleven procedures give two pages.
    ASSERT_EQ(report->Paginas()->RowCount(), 2);
    // This form names its sequence boxes with two digits, "seq10" and "seq01".
    EXPECT_EQ(Valor(*report, 0, "Campo34_seq10"), "10 - ");
    EXPECT_EQ(Valor(*report, 1, "Campo34_seq01"), "11 - ");
    EXPECT_EQ(Valor(*report, 1, "Campo38_1"), "30101021");
    EXPECT_EQ(Valor(*report, 1, "Campo34_seq02"), "");
    EXPECT_EQ(Valor(*report, 0, "Campo46_1"), "");
  }
  {
    // Nine members on three procedures: two pages, member 9 alone on page 2 under empty procedure lines.
    std::string text = Repetir(base, "identEquipe", 0);  // Ana goes, Bia stays
    // The remaining member is copied three times as "Membro 1" to "Membro 3" inside the fixture's
    // only procedure.
    text = Repetir(text, "identEquipe", 3, [](std::string m, int i) {
      return Trocar(std::move(m), "<ans:nomeProf>Bia", "<ans:nomeProf>Membro " + std::to_string(i));
    });
    // The procedure, with its three members, is copied three times. In copy i, member m is renamed
    // "P<i>M<m>", giving nine distinct names over three procedures.
    text = Repetir(text, "procedimentoExecutado", 3, [](std::string p, int i) {
      for (int m = 1; m <= 3; ++m)
        p = Trocar(std::move(p), "<ans:nomeProf>Membro " + std::to_string(m) + "<",
                   "<ans:nomeProf>P" + std::to_string(i) + "M" + std::to_string(m) + "<");
      return p;
    });
    const TLote lote = BindText(text);
    const auto report = Formulario(lote, F::ResumoInternacao);
    report->Run();
    // Eight team lines a page: the ninth member, P3M3, opens page 2.
    ASSERT_EQ(report->Paginas()->RowCount(), 2);
    EXPECT_EQ(Valor(*report, 0, "Campo49_1"), "P1M1");
    EXPECT_EQ(Valor(*report, 0, "Campo46_4"), "02");
    EXPECT_EQ(Valor(*report, 0, "Campo49_8"), "P3M2");
    EXPECT_EQ(Valor(*report, 1, "Campo49_1"), "P3M3");
    // On page 2 the member keeps its procedure's sequence "03", although that procedure printed on
    // page 1.
    EXPECT_EQ(Valor(*report, 1, "Campo46_1"), "03");
    EXPECT_EQ(Valor(*report, 1, "Campo49_2"), "");
    // All three procedures fit on page 1, so page 2's procedure lines stay empty.
    EXPECT_EQ(Valor(*report, 1, "Campo34_seq01"), "");
  }
  {
    // The first declaration without a birth number, the second with one: field 30 shows the second's.
    const TLote lote = BindText(Trocar(base,
                                       "<ans:declaracoes><ans:declaracaoNascido>12345678901</ans:declaracaoNascido>"
                                       "</ans:declaracoes>",
                                       "<ans:declaracoes><ans:declaracaoObito>55555555555</ans:declaracaoObito>"
                                       "</ans:declaracoes><ans:declaracoes><ans:declaracaoNascido>22222222222"
                                       "</ans:declaracaoNascido><ans:declaracaoObito>66666666666</ans:declaracaoObito>"
                                       "</ans:declaracoes>"));
    // Two declaration blocks replace the fixture's single one. The first has a death number only;
    // the second has a birth number and a death number.
    const auto report = Formulario(lote, F::ResumoInternacao);
    report->Run();
    // The birth number comes from the second block, the first that has one.
    EXPECT_EQ(Valor(*report, 0, "Campo30"), "22222222222");
    // Field 32 shows the first block's death number, 55555555555.
    EXPECT_EQ(Valor(*report, 0, "Campo32"), "55555555555");
    // Field 31 stays empty in this case.
    EXPECT_EQ(Valor(*report, 0, "Campo31"), "");
  }
  {
    // Without declarations fields 30 to 33 stay empty.
    const TLote lote = Bind("tiss/v4_01_00/lote_resumo_internacao.xml");
    const auto report = Formulario(lote, F::ResumoInternacao);
    report->Run();
    // Campo with one argument gives the plain name, "Campo30" to "Campo33".
    for (int n = 30; n <= 33; ++n) EXPECT_EQ(Valor(*report, 0, Campo(n)), "") << n;
  }
}

TEST_F(Formularios, HonorariosTeamRunsOnWithEmptyProcedureLines) {
  const std::string base = TissFixture("tiss/v4_01_00/lote_honorarios.xml");
  // Six copies of the fees team's member, renamed "Membro 1" to "Membro 6".
  const TLote lote = BindText(Repetir(base, "profissionais", 6, [](std::string m, int i) {
    return Trocar(std::move(m), "Dr Davi Melo", "Membro " + std::to_string(i));
  }));
  const auto report = Formulario(lote, F::Honorarios);
  const TPdf pdf = PdfOf(*report, "honorarios_equipe");
  // Five team lines a page: the sixth member opens page 2, with a single procedure.
  ASSERT_EQ(pdf.Pages, 2);
  EXPECT_EQ(Valor(*report, 0, "Campo32_5"), "Membro 5");
  EXPECT_EQ(Valor(*report, 1, "Campo32_1"), "Membro 6");
  // The member on page 2 keeps the sequence "01" of the procedure it belongs to.
  EXPECT_EQ(Valor(*report, 1, "Campo29_1"), "01");
  // Procedure lines on the continuation page stay empty.
  EXPECT_EQ(Valor(*report, 1, "Campo17_seq01"), "");
  EXPECT_EQ(Valor(*report, 1, "Campo21_1"), "");
  // Checked on page 2's text alone, so a hit on page 1 cannot satisfy it.
  EXPECT_TRUE(NoRotulo(pdf.Page(2), "32 - Nome do Profissional", "Membro 6"));
  // The procedure's code is not repeated on the page that only continues the team.
  EXPECT_EQ(pdf.Page(2).find("31003079"), std::string::npos);
  // Without an issue date field 39 stays empty.
  const TLote semData = BindText(Trocar(base, "<ans:dataEmissaoGuia>2023-04-06</ans:dataEmissaoGuia>", ""));
  // Same guide with its issue date element removed.
  const auto semEmissao = Formulario(semData, F::Honorarios);
  semEmissao->Run();
  EXPECT_EQ(Valor(*semEmissao, 0, "Campo39"), "");
}

TEST_F(Formularios, OdontoTwentyLinesAPageRegionsAndAuthorisation) {
  const std::string base = TissFixture("tiss/v4_01_00/lote_odonto.xml");
  // Twenty-one copies of the procedure. Copy 2 has a region in place of its tooth, copy 3 is
  // marked not authorised, and copy 4 has no authorisation element. Each code becomes 810000
  // followed by 40+i, so copy 21 is "81000061".
  const TLote lote = BindText(Repetir(base, "procedimentosExecutados", 21, [](std::string p, int i) {
    if (i == 2) p = Trocar(std::move(p), "<ans:codDente>11</ans:codDente>", "<ans:codRegiao>AS</ans:codRegiao>");
    if (i == 3) p = Trocar(std::move(p), "<ans:autorizado>true<", "<ans:autorizado>false<");
    if (i == 4) p = Trocar(std::move(p), "<ans:autorizado>true</ans:autorizado>", "");
    return Trocar(std::move(p), "81000065", "810000" + std::to_string(40 + i));
  }));
  const auto report = Formulario(lote, F::Odonto);
  const TPdf pdf = PdfOf(*report, "odonto_21");
  // Twenty procedure lines a page: twenty-one procedures give two pages.
  ASSERT_EQ(pdf.Pages, 2);
  EXPECT_EQ(Valor(*report, 0, "Campo33_1"), "11");
  // Field 33 shows the tooth or, lacking one, the region.
  EXPECT_EQ(Valor(*report, 0, "Campo33_2"), "AS");
  EXPECT_EQ(Valor(*report, 0, "Campo39_1"), "S");
  // The authorisation box shows "S" for true, "N" for false, and nothing when the element is
  // absent.
  EXPECT_EQ(Valor(*report, 0, "Campo39_3"), "N");
  EXPECT_EQ(Valor(*report, 0, "Campo39_4"), "");
  // Absent numbers of a line print as zero.
  EXPECT_EQ(Valor(*report, 0, "Campo36_1"), "0,00");
  // Field 38 of the same line also prints "0,00" when its number is absent.
  EXPECT_EQ(Valor(*report, 0, "Campo38_1"), "0,00");
  // The twentieth procedure fills the last line of page 1.
  EXPECT_EQ(Valor(*report, 0, "Campo30_seq20"), "20 - ");
  // The twenty-first opens page 2 on its first line.
  EXPECT_EQ(Valor(*report, 1, "Campo30_seq01"), "21 - ");
  EXPECT_EQ(Valor(*report, 1, "Campo31_1"), "81000061");
  for (int i = 2; i <= 20; ++i) EXPECT_EQ(Valor(*report, 1, CampoSeq(30, i, 2)), "") << i;
  EXPECT_NE(pdf.Page(2).find("21 -"), std::string::npos);
  EXPECT_NE(pdf.Page(2).find("81000061"), std::string::npos);
}

TEST_F(Formularios, AnexoPrintsEveryGuideOfTheLoteEvenWithoutExpenses) {
  const std::string base = TissFixture("tiss/v4_01_00/lote_sp_sadt.xml");
  // Two guides: the first with twelve expenses (the fifth without a quantity), the second with none.
  std::string primeira = Repetir(base, "despesa", 12, [](std::string d, int i) {
    // The fifth expense loses its quantity element before it is renumbered.
    if (i == 5) d = Trocar(std::move(d), "<ans:quantidadeExecutada>1.0000</ans:quantidadeExecutada>", "");
    // The expenses are coded "M-1" to "M-12" in order.
    return Trocar(std::move(d), "<ans:codigoProcedimento>M-1<", "<ans:codigoProcedimento>M-" + std::to_string(i) + "<");
  });
  // The offset of the first guide's opening tag in the edited text.
  const size_t inicio = primeira.find("<ans:guiaSP-SADT>");
  const std::string fim = "</ans:guiaSP-SADT>";
  // The first guide whole, from its opening tag through its closing tag, already carrying the
  // twelve expenses.
  const std::string guia = primeira.substr(inicio, primeira.find(fim) + fim.size() - inicio);
  // The copy loses its outrasDespesas block, so it becomes a guide without expenses.
  std::string segunda = Repetir(guia, "outrasDespesas", 0);
  // Only the first "S-402" of the copy changes, so the second guide gets its own number.
  segunda = Trocar(segunda, "S-402", "S-403");
  // Trocar changes only the first closing tag, which is the first guide's end, so the copy is
  // inserted right after it.
  const std::string text = Trocar(primeira, "</ans:guiaSP-SADT>", "</ans:guiaSP-SADT>" + segunda);
  const TLote lote = BindText(text);
  const auto report = Formulario(lote, F::AnexoOutrasDespesas);
  const TPdf pdf = PdfOf(*report, "anexo_lote");
  // Ten expense lines a page: twelve expenses take two pages, and the guide without expenses still
  // gets one.
  ASSERT_EQ(pdf.Pages, 3);
  EXPECT_EQ(Valor(*report, 0, "Campo11_1"), "M-1");
  EXPECT_EQ(Valor(*report, 0, "Campo06_seq10"), "10 - ");
  // The expense without a quantity prints "0,00".
  EXPECT_EQ(Valor(*report, 0, "Campo12_5"), "0,00");
  // Field 20's sequence box carries the label text "20 - Descrição: ", and only on lines that hold
  // an expense.
  EXPECT_EQ(Valor(*report, 0, "Campo20_seq01"), "20 - Descrição: ");
  EXPECT_EQ(Valor(*report, 0, "Campo20_1"), "Seringa");
  // The eleventh expense opens page 2.
  EXPECT_EQ(Valor(*report, 1, "Campo06_seq01"), "11 - ");
  EXPECT_EQ(Valor(*report, 1, "Campo11_2"), "M-12");
  EXPECT_EQ(Valor(*report, 1, "Campo20_seq03"), "");
  EXPECT_EQ(Valor(*report, 2, "Campo02"), "S-403");
  EXPECT_EQ(Valor(*report, 2, "Campo06_seq01"), "");
  EXPECT_EQ(Valor(*report, 2, "Campo20_seq01"), "");
  // The total geral of the copied guide still prints, although its expenses were removed.
  EXPECT_EQ(Valor(*report, 2, "Campo27"), "230,50");
  // An SP/SADT guide has no daily rates, so field 26 stays empty.
  EXPECT_EQ(Valor(*report, 2, "Campo26"), "");
  EXPECT_NE(pdf.Page(2).find("12 -"), std::string::npos);
  EXPECT_NE(pdf.Page(3).find("S-403"), std::string::npos);
  EXPECT_EQ(pdf.Page(3).find("Descrição: "), std::string::npos);
  // A hospitalisation guide prints its daily-rate total.
  const TLote internacao = Bind("tiss/v3_00_00/guia_resumo_internacao.xml");
  const auto anexo = Formulario(internacao, F::AnexoOutrasDespesas);
  anexo->Run();
  // The daily-rate total, empty on SP/SADT guides above, prints on a hospitalisation guide's
  // annex.
  EXPECT_EQ(Valor(*anexo, 0, "Campo26"), "120,00");
}

// ---- guide selection ---------------------------------------------------------------------------------

int64_t IdDaGuia(const TLote& lote, const std::string& numero) {
  // The guides are walked in the lote's order; the first whose number matches gives its node's id.
  for (const auto& guia : LoteGuiasDe(*lote.Arquivo)->Guias())
    if (guia->NumeroGuia() == numero) return guia->Node()->Id();
  ADD_FAILURE() << numero;
  // -2 differs from the -1 that asks for every guide, so a number not found cannot turn into
  // printing the whole lote.
  return -2;
}

TEST_F(Formularios, AWholeLoteOrOneGuideByItsNodeId) {
  // A lote with three SP/SADT guides, S-1 to S-3.
  const TLote lote = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const auto todas = Formulario(lote, F::SpSadt);
  todas->Run();
  // No node id: one page record per guide.
  ASSERT_EQ(todas->Paginas()->RowCount(), 3);
  EXPECT_FALSE(todas->Vazio());
  // Pages follow the guides' order in the file: page p shows guide "S-(p+1)".
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Valor(*todas, p, "Campo02"), "S-" + std::to_string(p + 1));
  // A node id selects that guide alone.
  const auto segunda = Formulario(lote, F::SpSadt, IdDaGuia(lote, "S-2"));
  segunda->Run();
  ASSERT_EQ(segunda->Paginas()->RowCount(), 1);
  EXPECT_EQ(Valor(*segunda, 0, "Campo02"), "S-2");
  // A date that is not one prints as written; valid ones as dd/mm/yyyy.
  EXPECT_EQ(Valor(*segunda, 0, "Campo04"), "2023-04-31");
  // The same field of guide S-1 holds a valid date and prints it converted.
  EXPECT_EQ(Valor(*todas, 0, "Campo04"), "20/04/2023");
}

TEST_F(Formularios, TheClaimFormMenuRequestsGiveTheirReports) {
  const TLote lote = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  // The node id of the second guide, passed to every request below.
  const int64_t segunda = IdDaGuia(lote, "S-2");
  struct Caso {
    TItemMenuFormularios Item;
    const char* Nome;
    int Paginas;
  } casos[] = {{mfGuiaSpSadt, "report.formulario.spsadt", 1},
               {mfLoteGuias, "report.formulario.spsadt", 3},
               {mfAnexoOutrasDespesas, "report.formulario.anexooutrasdespesas", 1},
               {mfLoteOutrasDespesas, "report.formulario.anexooutrasdespesas", 3}};
  for (const auto& c : casos) {
    // The single-guide menu items print the guide of that node, S-2, on one page. The lote items
    // print all three guides, starting with S-1, and ignore the node.
    const auto pedido = PedidoFormulario(*lote.Arquivo, c.Item, segunda);
    ASSERT_TRUE(pedido.has_value()) << c.Item;
    // The overload taking a request picks the report from the request alone.
    const auto report = std::dynamic_pointer_cast<TFormularioReport>(CriarFormulario(lote.Path, lote.Arquivo, *pedido));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Name(), c.Nome);
    report->Run();
    EXPECT_EQ(report->Paginas()->RowCount(), c.Paginas) << c.Item;
    // One-page reports show S-2; the whole-lote reports start with S-1.
    EXPECT_EQ(Valor(*report, 0, "Campo02"), c.Paginas == 1 ? "S-2" : "S-1") << c.Item;
  }
}

TEST_F(Formularios, ANodeIdOfNoGuideGivesAnEmptyReportThatSaysSo) {
  const TLote lote = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  struct Caso {
    F Formulario;
    int64_t NodeId;
  } casos[] = {{F::SpSadt, 999999}, {F::Consulta, -1}, {F::Consulta, IdDaGuia(lote, "S-1")}};
  for (const auto& c : casos) {
    const auto report = Formulario(lote, c.Formulario, c.NodeId);
    // Each case yields an empty report, not an exception.
    EXPECT_TRUE(report->Vazio());
    EXPECT_EQ(report->Paginas()->RowCount(), 0);
    auto book = report->ExcelFile();
    // An empty report still has a workbook that prints as one page.
    EXPECT_EQ(TPrintDocument(book, 0).PageCount(), 1);
    // The first cell of that page holds kFormularioSemGuias.
    EXPECT_EQ(book->Sheets[0].Value(0, 0), TVariant(kFormularioSemGuias));
  }
  const auto report = Formulario(lote, F::SpSadt, 999999);
  const TPdf pdf = PdfOf(*report, "vazio");
  EXPECT_EQ(pdf.Pages, 1);
  // The PDF shows the same message.
  EXPECT_NE(pdf.Text.find(kFormularioSemGuias), std::string::npos);
  // A file that is no lote de guias prints no form either.
  const TLote monitoramento = Bind("app/monitoramento_datas_3_02_00.xml");
  // A file of another kind yields an empty form as well.
  EXPECT_TRUE(Formulario(monitoramento, F::SpSadt)->Vazio());
}

TEST_F(Formularios, MoneyAndDatesAreBrazilianWhateverTheLocale) {
  // Qt's default locale as it was, put back once the export is done.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Sets the C library's locale too, so both Qt formatting and C formatting run under locales
  // without Brazilian conventions.
  std::setlocale(LC_ALL, "C.UTF-8");
  const TLote lote = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const auto report = Formulario(lote, F::SpSadt, IdDaGuia(lote, "S-1"));
  const TPdf pdf = PdfOf(*report, "locale");
  // Restored right after the export, the only step that must run under the foreign locale.
  QLocale::setDefault(before);
  // Dot thousands separator and comma decimals regardless of the locale set above.
  EXPECT_TRUE(NoRotulo(pdf.Text, "65 - Total Geral (R$)", "1.234,50")) << pdf.Text;
  EXPECT_TRUE(NoRotulo(pdf.Text, "4 - Data da Autorização", "20/04/2023")) << pdf.Text;
}

// Every element of the tree with its text, "?" marking one that reading created.
void Elementos(const std::shared_ptr<vexo::xml::IXmlNode>& node, std::vector<std::string>& out) {
  // A node without children adds nothing and ends the recursion.
  if (!node->HasChildNodes()) return;
  const auto& kids = node->ChildNodes();
  for (int i = 0; i < kids.Count(); ++i) {
    const auto& kid = kids[i];
    // Only elements are listed; text and other node kinds are skipped.
    if (!kid->IsTagNode()) continue;
    // Each entry is "name=text", with "?" after the name when IsImplicit says reading created the
    // element.
    out.push_back(kid->LocalName() + (kid->IsImplicit() ? "?" : "") + "=" + kid->Text());
    // Depth first, so entries come in document order.
    Elementos(kid, out);
  }
}

// Lists the whole tree from the document node.
std::vector<std::string> Elementos(const TLote& lote) {
  std::vector<std::string> out;
  Elementos(lote.Xml->DocumentNode(), out);
  return out;
}

TEST_F(Formularios, FillingAFormNeverChangesTheDocument) {
  // A set, so a fixture shared by several cases is checked once.
  std::set<std::string> fixtures;
  for (const auto& caso : Casos()) fixtures.insert(caso.Fixture);
  fixtures.insert("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  fixtures.insert("tiss/v2_01_03/guia_sp_sadt.xml");
  fixtures.insert("tiss/v2_02_03/lote_sp_sadt_sem_blocos_opcionais.xml");
  // More fixtures, besides those of the cases, so older and newer binding versions are covered as
  // well.
  fixtures.insert("tiss/v3_00_00/lote_cinco_tipos.xml");
  for (const char* f : {"tiss/v3_02_01/lote_consulta.xml", "tiss/v3_02_02/lote_resumo_internacao.xml",
                        "tiss/v3_04_00/lote_sp_sadt.xml", "tiss/v4_03_00/lote_honorarios.xml"})
    fixtures.insert(f);
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture);
    const TLote lote = Bind(fixture);
    // The serialised text and the element list are both taken before any form is built.
    const std::string antes = lote.Xml->DocumentNode()->Xml();
    const auto elementos = Elementos(lote);
    // The forms that print the lote's guides.
    std::set<F> forms;
    for (const auto& guia : LoteGuiasDe(*lote.Arquivo)->Guias()) {
      // Indexed by TipoGuia, so the order must follow the guide kinds: Consulta, SP/SADT,
      // internação, honorários, odonto.
      static constexpr F kPorTipo[] = {F::Consulta, F::SpSadt, F::ResumoInternacao, F::Honorarios, F::Odonto};
      forms.insert(kPorTipo[guia->TipoGuia()]);
      // SP/SADT and internação guides also get the annex of other expenses.
      if (guia->TipoGuia() == vexo::tiss::tgSPSADT || guia->TipoGuia() == vexo::tiss::tgResumoInternacao)
        forms.insert(F::AnexoOutrasDespesas);
    }
    // Each form the lote's guides call for is built and must have guides. This is the only step
    // that reads the document between the two snapshots.
    for (F form : forms) EXPECT_FALSE(Formulario(lote, form)->Vazio());
    const auto depois = Elementos(lote);
    // An entry of the after-list missing from the before-list is either a new element or one whose
    // text changed.
    std::vector<std::string> criados;
    for (const auto& e : depois)
      if (std::find(elementos.begin(), elementos.end(), e) == elementos.end()) criados.push_back(e);
    // The 2.0x bindings read some values through blocks that they insert, unseen, when missing (the
    // procedure's team, the OPM block); no reader can test for those through the model. The text
    // written stays the same there too.
    if (lote.Arquivo->Versao().compare(0, 2, "2.") != 0) {
      // The sizes are compared too: a new element with the same name and text as an existing one
      // would not show in criados.
      EXPECT_EQ(depois.size(), elementos.size());
      EXPECT_TRUE(criados.empty()) << ::testing::PrintToString(criados);
    }
    // The serialised text must stay the same, even for 2.x lotes whose unseen blocks are allowed
    // above.
    EXPECT_EQ(lote.Xml->DocumentNode()->Xml(), antes);
  }
}

TEST_F(Formularios, AReportRunAfterItsFileWasReleasedFailsCleanly) {
  // The TLote owning the Xml and Arquivo pointers is destroyed when the lambda returns. The report
  // is built from them but outlives them.
  auto report = [] {
    const TLote lote = Bind("tiss/v4_01_00/lote_sp_sadt.xml");
    return Formulario(lote, F::SpSadt);
  }();
  // Run must throw the report's own exception type.
  EXPECT_THROW(report->Run(), EReportException);
}

// ---- templates ---------------------------------------------------------------------------------------

struct TModelo {
  // The form whose template this row describes.
  F Formulario;
  // The report's name, as Name() gives it.
  const char* Nome;
  // The resource holding the form's template.
  const char* Recurso;
  // The name of the template's only sheet.
  const char* Planilha;
  // The repeated band's range in A1 notation.
  const char* Banda;
  // The sheet's print scale in percent.
  int Escala;
  // Margins in inches, multiplied by 72 to get points. SP/SADT lists header and footer margins as
  // well.
  TMargins Margens;
  // Whether the page is centred both ways.
  bool Centralizada;
  // The field tags the template must hold, as the report class lists them.
  std::vector<std::string> Campos;
};

// Listed in the order of TFormulario's values. Modelos()[static_cast<size_t>(form)] is relied on
// below, so a reordered row would pair a form with another's template.
std::vector<TModelo> Modelos() {
  return {
      {F::Consulta, "report.formulario.consulta", "ReportFormularioConsultaTemplate", "Consulta", "A1:S50", 60,
       {0.2598, 0.1811, 0.8496, 1.0236}, true, TFormularioConsultaReport::Campos()},
      {F::SpSadt, "report.formulario.spsadt", "ReportFormularioSpSadtTemplate", "SPSADT", "A1:AC52", 50,
       {0.2362, 0.1181, 0.0394, 0.0394, 0, 0}, true, TFormularioSpSadtReport::Campos()},
      {F::ResumoInternacao, "report.formulario.internacao", "ReportFormularioInternacaoFrenteTemplate",
       "internacao.frente", "A1:AE76", 49, {0.1969, 0.1181, 0.2362, 0.1969}, false,
       TFormularioResumoInternacaoReport::Campos()},
      {F::Honorarios, "report.formulario.honorarios", "ReportFormularioHonorariosTemplate", "honorarios", "A1:AB77",
       52, {0.3150, 0.3150, 0.3150, 0.3150}, false, TFormularioHonorariosReport::Campos()},
      {F::Odonto, "report.formulario.odonto", "ReportFormularioOdontoTemplate", "odonto", "A1:AF51", 46,
       {0.3543, 0.1181, 0.3543, 0}, false, TFormularioOdontoReport::Campos()},
      {F::AnexoOutrasDespesas, "report.formulario.anexooutrasdespesas",
       "ReportFormularioAnexoOutrasDespesasTemplate", "anexo.outras.despesas", "A1:AA65", 52,
       {0.1575, 0.1575, 0.5512, 0.5906}, true, TFormularioAnexoOutrasDespesasReport::Campos()},
  };
}

// The "<#Guia.X>" tags of a sheet.
std::multiset<std::string> Tags(const TSheet& sheet) {
  // A multiset, so a field tagged twice is counted twice and must be listed twice.
  std::multiset<std::string> tags;
  auto collect = [&](const std::string& text) {
    // p + 7 skips "<#Guia.", and the tag runs to the next '>': "<#Guia.Campo02>" gives "Campo02".
    for (auto p = text.find("<#Guia."); p != std::string::npos; p = text.find("<#Guia.", p + 1))
      tags.insert(text.substr(p + 7, text.find('>', p) - p - 7));
  };
  for (const auto& row : sheet.Rows)
    for (const auto& cell : row.Cells) {
      // A cell with runs is read through its runs only; otherwise its text value is read.
      if (!cell.Runs.empty()) {
        for (const auto& run : cell.Runs) collect(run.Text);
      } else if (cell.Value.IsText()) {
        collect(cell.Value.Text());
      }
    }
  return tags;
}

TEST_F(Formularios, EachTemplateHoldsExactlyItsFieldsOnOneA4LandscapePage) {
  const TLote lote = Bind("tiss/v4_01_00/lote_sp_sadt.xml");
  for (const auto& m : Modelos()) {
    SCOPED_TRACE(m.Recurso);
    const auto tpl = TTemplate::FromResource(m.Recurso);
    // One sheet per template.
    ASSERT_EQ(tpl->Workbook.Sheets.size(), 1u);
    const TSheet& sheet = tpl->Workbook.Sheets[0];
    EXPECT_EQ(sheet.Name, m.Planilha);
    const auto tags = Tags(sheet);
    // Exactly the report's fields: no tag missing, unknown or repeated beyond the list.
    EXPECT_EQ(tags, std::multiset<std::string>(m.Campos.begin(), m.Campos.end()));
    // The guide band and the rows kept together are the same range, so a record is never split
    // over pages.
    EXPECT_EQ(sheet.Names.at("__Guia__"), TRange::Parse(m.Banda));
    EXPECT_EQ(sheet.Names.at("KeepRows_1_"), TRange::Parse(m.Banda));
    // The first cell holds the page-break directive "<#auto page breaks>".
    EXPECT_EQ(sheet.Value(0, 0), TVariant("<#auto page breaks>"));
    const TPageSetup& page = sheet.PageSetup;
    // Paper size code 9 is A4.
    EXPECT_EQ(page.PaperSize, 9);
    EXPECT_EQ(page.Orientation, TOrientation::Landscape);
    EXPECT_EQ(page.Scale, m.Escala);
    // FitToWidth is 0, so the fixed scale alone governs the size.
    EXPECT_EQ(page.FitToWidth, 0);
    EXPECT_EQ(page.Margins.Left, m.Margens.Left);
    EXPECT_EQ(page.Margins.Right, m.Margens.Right);
    EXPECT_EQ(page.Margins.Top, m.Margens.Top);
    EXPECT_EQ(page.Margins.Bottom, m.Margens.Bottom);
    if (m.Formulario == F::SpSadt) {
      // SP/SADT prints no header or footer margin at all.
      EXPECT_EQ(page.Margins.Header + page.Margins.Footer, 0);
    }
    EXPECT_EQ(page.CenterHorizontally, m.Centralizada);
    EXPECT_EQ(page.CenterVertically, m.Centralizada);
    EXPECT_FALSE(page.HasHeaderOrFooter());
    // Nothing but the band, which one printed page holds whole, and more than half of it.
    const TRange band = TRange::Parse(m.Banda);
    // RowCount counts rows and Row2 is 0-based, so the sheet may not reach past the band.
    EXPECT_LE(sheet.RowCount(), band.Row2 + 1);
    EXPECT_LE(sheet.LastColumn(), band.Col2);
    double height = 0;
    // The band's height in sheet points, row by row.
    for (int r = band.Row1; r <= band.Row2; ++r) height += sheet.RowHeight(r);
    auto [pw, ph] = page.PaperSizePoints();
    // The paper's height minus the top and bottom margins in points, scaled to sheet points by
    // 100/scale. For SP/SADT, 595.28 - 2×0.0394×72 ≈ 589.6 points, times 100/50, gives about 1179.
    const double printable = (ph - (page.Margins.Top + page.Margins.Bottom) * 72) * 100 / m.Escala;
    EXPECT_LE(height, printable);
    // The band fills more than half the page, so a wrong scale shows.
    EXPECT_GT(height * 2, printable);
    // The report's name matches the table's, which ties each row to its form.
    EXPECT_EQ(Formulario(lote, m.Formulario)->Name(), m.Nome);
  }
}

// The boxes that end a row of the paper form reach the form's right edge, each under a label of its own:
// no empty box beside Honorarios' field 16, and the beneficiary's signatures (57) not folded into the
// heading of the series' dates (56).
TEST_F(Formularios, TheLastBoxOfARowReachesTheFormsEdgeUnderItsOwnLabel) {
  // The label a box's text starts with, and, when set, the box's whole text.
  struct Caso {
    F Formulario;
    const char* Rotulo;  // what the box's text starts with
    const char* Texto;   // the box's label, when it is all the box holds
  } casos[] = {
      {F::Honorarios, "16 – Data do Fim do Faturamento", nullptr},
      {F::SpSadt, "57-", "57-Assinatura do Beneficiário ou Responsável"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Rotulo);
    // Modelos() is indexed by the enum's value, as it is listed.
    const auto m = Modelos()[static_cast<size_t>(caso.Formulario)];
    const auto tpl = TTemplate::FromResource(m.Recurso);
    const TWorkbook& book = tpl->Workbook;
    const TSheet& sheet = book.Sheets[0];
    // A cell's plain text value followed by its runs' texts.
    auto texto = [](const TCell& cell) {
      std::string t = cell.Value.IsText() ? cell.Value.Text() : std::string();
      for (const auto& run : cell.Runs) t += run.Text;
      return t;
    };
    // The form's right edge: the last column a bordered cell reaches.
    int borda = 0, encontrados = 0;
    // The right edge is the furthest column of any cell with a right border, counting a merged
    // cell up to its last column.
    for (int r = 0; r < sheet.RowCount(); ++r)
      for (int c = 0; c < static_cast<int>(sheet.Rows[r].Cells.size()); ++c) {
        const TCell& cell = sheet.Rows[r].Cells[c];
        if (book.Format(cell.Format).Right.Style == TBorderStyle::None) continue;
        const TRange* merge = sheet.MergeAt(r, c);
        borda = std::max(borda, merge ? merge->Col2 : c);
      }
    for (int r = 0; r < sheet.RowCount(); ++r)
      for (int c = 0; c < static_cast<int>(sheet.Rows[r].Cells.size()); ++c) {
        const std::string t = texto(sheet.Rows[r].Cells[c]);
        // rfind(x, 0) == 0 is a starts-with test.
        if (t.rfind(caso.Rotulo, 0) != 0) continue;
        ++encontrados;
        // When a whole text is given, the box holds only its label, so 57 stands apart from 56.
        if (caso.Texto) {
          EXPECT_EQ(t, caso.Texto);
        }
        const TRange* merge = sheet.MergeAt(r, c);
        // The box, merged or not, ends on the form's right edge.
        EXPECT_EQ(merge ? merge->Col2 : c, borda) << "row " << r + 1;
      }
    // The label starts exactly one box.
    EXPECT_EQ(encontrados, 1);
  }
}

// ---- long texts ----------------------------------------------------------------------------------------

// A note of `n` characters as people write them, accents included.
std::string Observacao(size_t n) {
  // The list is cycled for as long as the note needs words.
  static const char* palavras[] = {"Paciente", "encaminhado", "para", "avaliação", "cardiológica", "após",
                                   "episódios", "de", "dispneia", "aos", "médios", "esforços,", "com",
                                   "histórico", "hipertensão", "arterial", "e", "uso", "contínuo", "medicação."};
  std::string s;
  size_t caracteres = 0;
  for (size_t i = 0;; ++i) {
    // Words are joined by a single blank, with none before the first.
    std::string palavra = (s.empty() ? "" : " ") + std::string(palavras[i % std::size(palavras)]);
    size_t c = 0;
    // Counts characters by counting bytes that do not continue a UTF-8 sequence, so "avaliação"
    // counts 9, not 11.
    for (unsigned char b : palavra) c += (b & 0xC0) != 0x80;
    // Stops before the first word that would pass n.
    if (caracteres + c > n) break;
    s += palavra;
    caracteres += c;
  }
  // Pads with dots to exactly n characters; for n=10, "Paciente" (8) plus "..". The dots join the
  // last word, so Separar keeps them in it.
  return s + std::string(n - caracteres, '.');
}

// The words of a PDF page with their boxes, in the order drawn (pdftotext -bbox).
struct TPalavra {
  // The word's box in points as pdftotext -bbox gives it: Y1 is its top and Y2 its bottom.
  double X1, Y1, X2, Y2;
  std::string Texto;
};

// Words come in the order pdftotext writes them, which is the order they were drawn.
std::vector<TPalavra> Palavras(const std::string& pdf) {
  std::vector<TPalavra> palavras;
  const std::string html = RunCommand("pdftotext -bbox '" + pdf + "' -");
  // One entry per <word> element.
  for (size_t p = html.find("<word "); p != std::string::npos; p = html.find("<word ", p + 1)) {
    auto atributo = [&](const char* nome) {
      // Skips the attribute's name and the `="` after it, then parses the number up to the closing
      // quote: `xMin="12.5"` gives 12.5.
      const size_t a = html.find(nome, p) + std::strlen(nome) + 2;
      return std::stod(html.substr(a, html.find('"', a) - a));
    };
    // The word's text lies between its tag's '>' and "</word>".
    const size_t inicio = html.find('>', p) + 1;
    palavras.push_back({atributo("xMin"), atributo("yMin"), atributo("xMax"), atributo("yMax"),
                        html.substr(inicio, html.find("</word>", inicio) - inicio)});
  }
  return palavras;
}

// Splits on any whitespace, so line breaks and repeated blanks give no empty parts.
std::vector<std::string> Separar(const std::string& texto) {
  std::vector<std::string> partes;
  std::istringstream in(texto);
  for (std::string parte; in >> parte;) partes.push_back(parte);
  return partes;
}

// The height of the box that holds the tag <#Guia.campo> in a form's template, in points on paper.
double AlturaDaCaixa(const std::string& recurso, const std::string& campo) {
  // Only the template's first sheet is searched.
  const auto tpl = TTemplate::FromResource(recurso);
  const TSheet& sheet = tpl->Workbook.Sheets[0];
  for (int r = 0; r < sheet.RowCount(); ++r)
    for (int c = 0; c < static_cast<int>(sheet.Rows[r].Cells.size()); ++c) {
      const TCell& cell = sheet.Rows[r].Cells[c];
      bool tem = false;
      // Only the cell's runs are searched for the tag.
      for (const auto& run : cell.Runs) tem = tem || run.Text.find("<#Guia." + campo + ">") != std::string::npos;
      if (!tem) continue;
      const TRange* m = sheet.MergeAt(r, c);
      double altura = 0;
      // A merged box spans its merge's rows, and their heights are summed.
      for (int k = r; k <= (m ? m->Row2 : r); ++k) altura += sheet.RowHeight(k);
      // Sheet points to paper points: at scale 50, 40 sheet points print as 20.
      return altura * sheet.PageSetup.Scale / 100;
    }
  ADD_FAILURE() << campo << " not in " << recurso;
  return 0;
}

// A note of 1,000 characters is inserted into each form's guide. Every word of it must print, in
// order and inside its box.
TEST_F(Formularios, AThousandCharacterObservationShowsWholeInsideItsBox) {
  struct Caso {
    const char* Fixture;
    F Formulario;
    const char* FimDaGuia;
    const char* Rotulo;
    const char* Campo;
  } casos[] = {
      {"tiss/v4_01_00/lote_sp_sadt.xml", F::SpSadt, "</ans:guiaSP-SADT>", "58-Observação / Justificativa", "Campo58"},
      {"tiss/v4_01_00/lote_resumo_internacao.xml", F::ResumoInternacao, "</ans:guiaResumoInternacao>",
       "65 – Observações / Justificativa", "Campo65"},
      {"tiss/v4_01_00/lote_consulta.xml", F::Consulta, "</ans:guiaConsulta>", "23 - Observação / Justificativa",
       "Campo23"},
      {"tiss/v4_01_00/lote_honorarios.xml", F::Honorarios, "</ans:guiaHonorarios>",
       "37- Observação / Justificativa", "Campo37"},
      {"tiss/v4_01_00/lote_odonto.xml", F::Odonto, "</ans:guiaOdonto>", "49 – Observação / Justificativa",
       "Campo49"},
  };
  // The same note for every form, so the same words are expected in each box.
  const std::string observacao = Observacao(1000);
  const auto esperadas = Separar(observacao);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Fixture);
    // The observacao element goes right before the guide's closing tag.
    const TLote lote = BindText(Trocar(TissFixture(caso.Fixture), caso.FimDaGuia,
                                       "<ans:observacao>" + observacao + "</ans:observacao>" + caso.FimDaGuia));
    const auto report = Formulario(lote, caso.Formulario);
    const std::string pdf = TempDir("formularios_observacao") + "/form.pdf";
    report->ExportToPDF(pdf);
    const auto palavras = Palavras(pdf);
    // The label's words, then every word of the note, in order and no more.
    const auto rotulo = Separar(caso.Rotulo);
    size_t p = 0;
    // The first place where the label's words appear in a row.
    for (; p + rotulo.size() <= palavras.size(); ++p) {
      bool igual = true;
      for (size_t k = 0; k < rotulo.size() && igual; ++k) igual = palavras[p + k].Texto == rotulo[k];
      if (igual) break;
    }
    // Guards the indexing below. A label not found leaves p too large and fails here.
    ASSERT_LE(p + rotulo.size() + esperadas.size(), palavras.size()) << caso.Rotulo;
    // The top of the label's first word, standing in for the box's top.
    const double topo = palavras[p].Y1;
    // The label's top is a point or less below the box's top.
    const double fundo = topo + AlturaDaCaixa(Modelos()[static_cast<size_t>(caso.Formulario)].Recurso, caso.Campo);
    for (size_t k = 0; k < esperadas.size(); ++k) {
      const TPalavra& palavra = palavras[p + rotulo.size() + k];
      // ASSERT stops at the first word out of order, so one shift does not flood the output.
      ASSERT_EQ(palavra.Texto, esperadas[k]) << "word " << k;
      // The word's bottom must lie within the box's height measured from the label's top.
      EXPECT_LE(palavra.Y2, fundo) << "\"" << palavra.Texto << "\" below the box";
    }
  }
}

// ---- the widest values ------------------------------------------------------------------------------

// A text of `n` characters in capitals (the widest way names and notes are written), from `inicio` on.
std::string Maiusculas(size_t n, const std::string& inicio) {
  // Only these capital words are used, cycled as needed.
  static const char* palavras[] = {"PACIENTE", "ENCAMINHADO", "PARA", "AVALIACAO", "COMPLEMENTAR", "CONFORME",
                                   "SOLICITACAO", "MEDICA", "ANEXA", "COM", "HISTORICO", "DE", "ATENDIMENTOS",
                                   "ANTERIORES", "NA", "MESMA", "UNIDADE", "WAGNER", "MOURA"};
  // The text starts with the given start, so values in different boxes differ from their first
  // letters.
  std::string s = inicio;
  // Words are added until the text reaches n bytes.
  for (size_t i = 0; s.size() < n; ++i) s += std::string(" ") + palavras[i % std::size(palavras)];
  // Cut to exactly n bytes; all the words are ASCII, so bytes and characters agree.
  s.resize(n);
  // A text cut right after a word would end in a blank, which trimming would drop. An 'X' keeps
  // the full length.
  if (s.back() == ' ') s.back() = 'X';
  return s;
}

// The value of a box at its widest, by the kind its measure names: "T70" a text of 70 characters, "C20" a
// code of 20 capitals, "D" a date, "H" a time, "A" a start time ("08:30:00 a "), "V" an amount (ten
// digits, two decimals), "Q" a procedure's quantity (nine digits, four decimals in 4.x, rounded up to the
// next unit), "X" an expense's quantity (twelve digits, four decimals in 2.x), "F" a reduction or
// increase factor (five digits, two decimals in 2.x), "-" nothing.
std::string MaiorValor(const std::string& medida, const std::string& campo) {
  // The measure's first character picks the kind, and the rest gives its length where one is
  // needed.
  switch (medida[0]) {
    // "T70" gives 70 characters of capitals starting with the field's name.
    case 'T': return Maiusculas(std::stoul(medida.substr(1)), campo);
    // "C20" gives "ABCDEFGHIJKLMNOPQRST", the alphabet repeated and cut to the length.
    case 'C': {
      std::string codigo;
      while (codigo.size() < std::stoul(medida.substr(1))) codigo += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      return codigo.substr(0, std::stoul(medida.substr(1)));
    }
    case 'D': return "28/02/2023";
    case 'H': return "23:59:59";
    case 'A': return "23:59:59 a ";
    case 'V': return "99.999.999,99";
    case 'Q': return "100.000,00";
    case 'X': return "100.000.000,00";
    case 'F': return "999,99";
    default: return "";
  }
}

// The boxes of each form by field number, at the longest the schemas of any version allow (codes at
// operators, numbers in councils and passwords as texts of their length; observations at 1,000). Every
// kind but "T" is a value that never breaks across lines.
const std::map<F, std::map<int, std::string>>& MaioresValores() {
  // Field number to measure, per form. Every field number a template tag carries must be here,
  // apart from the team sequences handled first, or .at throws.
  static const std::map<F, std::map<int, std::string>> valores = {
      {F::Consulta,
       {{1, "C6"}, {2, "C20"}, {3, "C20"}, {4, "C20"}, {5, "-"}, {6, "C1"}, {7, "T70"}, {8, "C15"}, {9, "C20"},
        {10, "T70"}, {11, "C7"}, {12, "T70"}, {13, "C2"}, {14, "C15"}, {15, "C2"}, {16, "C6"}, {17, "C1"},
        {18, "D"}, {19, "C1"}, {20, "C2"}, {21, "C10"}, {22, "V"}, {23, "T1000"}}},
      {F::SpSadt,
       {{1, "C6"},  {2, "C20"},  {3, "C20"},  {4, "D"},    {5, "C20"},  {6, "D"},     {7, "C20"},  {8, "C20"},
        {9, "-"},   {10, "T70"}, {11, "C15"}, {12, "C1"},  {13, "C20"}, {14, "T70"},  {15, "T70"}, {16, "C2"},
        {17, "C15"}, {18, "C2"}, {19, "C6"},  {20, "-"},   {21, "C1"},  {22, "D"},    {23, "T500"}, {24, "C2"},
        {25, "C10"}, {26, "T150"}, {27, "Q"}, {28, "Q"},   {29, "C20"}, {30, "T70"},  {31, "C7"},  {32, "C2"},
        {33, "C1"}, {34, "C1"},  {35, "C2"},  {36, "D"},   {37, "A"},   {38, "H"},    {39, "C2"},  {40, "C10"},
        {41, "T150"}, {42, "Q"}, {43, "C1"},  {44, "C1"},  {45, "F"},   {46, "V"},    {47, "V"},   {49, "C2"},
        {50, "C20"}, {51, "T70"}, {52, "C2"}, {53, "C15"}, {54, "C2"},  {55, "C6"},   {56, "D"},   {58, "T1000"},
        {59, "V"},  {60, "V"},   {61, "V"},   {62, "V"},   {63, "V"},   {64, "V"},    {65, "V"}}},
      {F::ResumoInternacao,
       {{1, "C6"},  {2, "C20"},  {3, "C20"},  {4, "D"},    {5, "C20"},  {6, "D"},    {7, "C20"},  {8, "C20"},
        {9, "-"},   {10, "T70"}, {11, "C15"}, {12, "C1"},  {13, "C20"}, {14, "T70"}, {15, "C7"},  {16, "C1"},
        {17, "C1"}, {18, "D"},   {19, "H"},   {20, "D"},   {21, "H"},   {22, "C1"},  {23, "C1"},  {24, "-"},
        {25, "-"},  {26, "-"},   {27, "-"},   {28, "C1"},  {29, "C2"},  {30, "C15"}, {31, "C4"},  {32, "C15"},
        {33, "C1"}, {34, "D"},   {35, "A"},   {36, "H"},   {37, "C2"},  {38, "C10"}, {39, "T150"}, {40, "Q"},
        {41, "C1"}, {42, "C1"},  {43, "F"},   {44, "V"},   {45, "V"},   {47, "C2"},  {48, "C20"}, {49, "T70"},
        {50, "C2"}, {51, "C15"}, {52, "C2"},  {53, "C6"},  {54, "V"},   {55, "V"},   {56, "V"},   {57, "V"},
        {58, "V"},  {59, "V"},   {60, "V"},   {61, "V"},   {65, "T1000"}}},
      {F::Honorarios,
       {{1, "C6"},  {2, "C20"},  {3, "C20"},  {4, "C20"},  {5, "C20"},  {6, "C20"},  {7, "T70"},  {8, "C1"},
        {9, "C20"}, {10, "T70"}, {11, "C7"},  {12, "C20"}, {13, "T70"}, {14, "C7"},  {15, "D"},   {16, "D"},
        {17, "D"},  {18, "A"},   {19, "H"},   {20, "C2"},  {21, "C10"}, {22, "T150"}, {23, "Q"},  {24, "C1"},
        {25, "C1"}, {26, "F"},   {27, "V"},   {28, "V"},   {30, "C2"},  {31, "C20"}, {32, "T70"}, {33, "C2"},
        {34, "C15"}, {35, "C2"}, {36, "C6"},  {37, "T1000"}, {38, "V"}, {39, "D"}}},
      {F::Odonto,
       {{1, "C6"},  {2, "C20"},  {3, "C20"},  {4, "D"},    {5, "C20"},  {6, "D"},    {7, "C20"},  {8, "C20"},
        {9, "T40"}, {10, "T40"}, {11, "-"},   {12, "C15"}, {13, "T70"}, {14, "C20"}, {15, "T70"}, {16, "C1"},
        {17, "T70"}, {18, "C20"}, {19, "C2"}, {20, "C6"},  {21, "C14"}, {22, "T70"}, {23, "C20"}, {24, "C2"},
        {25, "C7"}, {26, "T70"}, {27, "C20"}, {28, "C2"},  {29, "C7"},  {30, "C2"},  {31, "C10"}, {32, "T150"},
        {33, "C4"}, {34, "C5"},  {35, "Q"},   {36, "V"},   {37, "V"},   {38, "V"},   {39, "C1"},  {40, "-"},
        {41, "D"},  {43, "D"},   {44, "C1"},  {45, "C1"},  {46, "V"},   {47, "V"},   {48, "V"},   {49, "T1000"}}},
      {F::AnexoOutrasDespesas,
       {{1, "C6"},  {2, "C20"},  {3, "C20"},  {4, "T70"},  {5, "C7"},   {6, "C2"},   {7, "D"},    {8, "A"},
        {9, "H"},   {10, "C2"},  {11, "C10"}, {12, "X"},   {13, "C3"},  {14, "F"},   {15, "V"},   {16, "V"},
        {17, "C15"}, {18, "C60"}, {19, "C30"}, {20, "T150"}, {21, "V"}, {22, "V"},   {23, "V"},   {24, "V"},
        {25, "V"},  {26, "V"},   {27, "V"}}},
  };
  return valores;
}

// A number or a code too wide for its box at the box's size comes down in size on one line: a quantity
// broken as "12.345.678,5" over "0" reads as another number.
TEST_F(Formularios, ANumberOrACodeNeverBreaksAcrossLines) {
  // A fixture, a fragment of it and its replacement, then the label and the value that must print
  // whole beside it.
  struct Caso {
    const char* Fixture;
    F Formulario;
    const char* De;
    const char* Para;
    const char* Rotulo;
    const char* Valor;
  } casos[] = {
      // 2.x expense quantities have twelve digits and four decimals.
      {"tiss/v2_02_03/lote_sp_sadt_sem_blocos_opcionais.xml", F::AnexoOutrasDespesas,
       "<ansTISS:quantidade>1</ansTISS:quantidade><ansTISS:valorTotal>50.75",
       "<ansTISS:quantidade>12345678.5000</ansTISS:quantidade><ansTISS:valorTotal>50.75", "12 - Qtde.",
       "12.345.678,50"},
      {"tiss/v2_02_03/lote_sp_sadt_sem_blocos_opcionais.xml", F::AnexoOutrasDespesas,
       "<ansTISS:quantidade>1</ansTISS:quantidade><ansTISS:valorTotal>50.75",
       "<ansTISS:quantidade>99999999.9999</ansTISS:quantidade><ansTISS:valorTotal>50.75", "12 - Qtde.",
       "100.000.000,00"},
      {"tiss/v4_01_00/lote_sp_sadt.xml", F::SpSadt, "<ans:quantidadeExecutada>2</ans:quantidadeExecutada>",
       "<ans:quantidadeExecutada>99999.9999</ans:quantidadeExecutada>", "42 - Qtde.", "100.000,00"},
      {"tiss/v4_01_00/lote_sp_sadt.xml", F::AnexoOutrasDespesas, "Seringa</ans:descricaoProcedimento>",
       "Seringa</ans:descricaoProcedimento><ans:autorizacaoFuncionamento>ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"
       "</ans:autorizacaoFuncionamento>",
       "19 - Nº Autorização de Funcionamento", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Valor);
    // Only the fixture's first match is replaced.
    const TLote lote = BindText(Trocar(TissFixture(caso.Fixture), caso.De, caso.Para));
    const TPdf pdf = PdfOf(*Formulario(lote, caso.Formulario), "inteiro");
    // The value prints whole in its label's box.
    EXPECT_TRUE(NoRotulo(pdf.Text, caso.Rotulo, caso.Valor)) << pdf.Text;
    // Nothing on the page is cut with an ellipsis.
    EXPECT_EQ(pdf.Text.find("…"), std::string::npos);
  }
}

TEST_F(Formularios, TheWidestValueOfEveryBoxPrintsWholeAndReadable) {
  // The one box narrower than its widest value even in the smallest type: Odonto's "36 - Qtde US" at the
  // ten digits that 4.02 allows is cut on its line with "…".
  const std::set<std::pair<F, int>> cortados = {{F::Odonto, 36}};
  // Each template is filled straight through the engine with every box at its widest, without the
  // report classes.
  for (const auto& m : Modelos()) {
    SCOPED_TRACE(m.Recurso);
    const auto& medidas = MaioresValores().at(m.Formulario);
    // A record table with exactly the template's fields, and a single record.
    auto paginas = TRecordTable::Create(m.Campos);
    const int registro = paginas->AddRecord();
    std::vector<std::string> longos;
    std::map<std::string, std::string> valores;  // the fields that hold a value that never breaks
    std::set<std::string> cortes;                // and of them those cut short
    for (const std::string& campo : m.Campos) {
      // Characters 5 and 6 of the name are the field's number, which Campo always writes with two
      // digits: "Campo25_3" gives 25.
      const int numero = std::stoi(campo.substr(5, 2));
      std::string valor;
      bool inteiro = true;
      // Sequences of items are four digits in 4.x.
      if (campo.find("_seq") != std::string::npos) {
        // Sequence boxes get SequenciaItem(9999), i.e. "9999 - ". The annex's field 20 holds the
        // label text "20 - Descrição: ", which may wrap like any text.
        valor = numero == 20 ? "20 - Descrição: " : SequenciaItem(9999);
        inteiro = numero != 20;
      } else if (m.Formulario == F::SpSadt ? numero == 48 : m.Formulario == F::ResumoInternacao ? numero == 46
                                                              : m.Formulario == F::Honorarios && numero == 29) {
        // The team sequence boxes are SP/SADT's 48, internação's 46 and honorários' 29. They get a
        // four-digit team sequence and stay whole.
        valor = SequenciaEquipe(9999);
      } else {
        valor = MaiorValor(medidas.at(numero), campo);
        // Only text measures may wrap; every other kind must print whole.
        inteiro = medidas.at(numero)[0] != 'T';
      }
      // Values of 40 characters or more are checked again at the end, with blanks ignored, since
      // they may wrap.
      if (valor.size() >= 40) longos.push_back(valor);
      if (inteiro) valores[campo] = valor;
      // Fields whose widest value is allowed to be cut with "…".
      if (cortados.count({m.Formulario, numero})) cortes.insert(campo);
      paginas->Set(registro, campo, TVariant(valor));
    }
    // "Guia" is the table name the templates' tags refer to.
    TReportEngine engine;
    engine.AddTable("Guia", paginas);
    const auto modelo = TTemplate::FromResource(m.Recurso);
    const auto workbook = std::make_shared<TWorkbook>(engine.Run(*modelo));
    const TPrintDocument document(workbook, 0);
    // Even at the widest values the record fits one page.
    ASSERT_EQ(document.PageCount(), 1);
    const std::string pdf = TempDir(std::string("formularios_maiores_") + m.Planilha) + "/" + m.Planilha + ".pdf";
    document.ExportToPdf(pdf);
    // In the order drawn, each box's lines one after the other.
    std::string texto = RunCommand("pdftotext -raw '" + pdf + "' -");
    // Each number, date, time and code whole on one line: what a box shows of them (a cell, or the run of
    // a box's value) is a text of the page between blanks as often as boxes show it; the longest are
    // counted, and set aside, first. What is cut shows its start and "…" on one line.
    std::map<std::string, int> inteiros, cortadas;
    // Rebuilds what each cell or run shows: its literal text plus the values of whole fields. The
    // piece counts only if it has a tag and every tag in it holds a whole value.
    for (const auto& row : modelo->Workbook.Sheets[0].Rows)
      for (const auto& cell : row.Cells) {
        std::vector<std::string> pedacos;
        if (!cell.Runs.empty())
          for (const auto& run : cell.Runs) pedacos.push_back(run.Text);
        else if (cell.Value.IsText())
          pedacos.push_back(cell.Value.Text());
        for (const std::string& pedaco : pedacos) {
          std::string mostrado;
          bool inteiro = pedaco.find("<#Guia.") != std::string::npos, cortado = false;
          for (size_t p = 0; p < pedaco.size();) {
            if (pedaco.compare(p, 7, "<#Guia.") != 0) {
              mostrado += pedaco[p++];
              continue;
            }
            const size_t fim = pedaco.find('>', p);
            const std::string campo = pedaco.substr(p + 7, fim - p - 7);
            const auto valor = valores.find(campo);
            inteiro = inteiro && valor != valores.end();
            cortado = cortado || cortes.count(campo);
            // A field whose value may wrap adds nothing here; it has already made the piece not
            // whole.
            if (valor != valores.end()) mostrado += valor->second;
            p = fim + 1;
          }
          while (!mostrado.empty() && mostrado.back() == ' ') mostrado.pop_back();
          // Trailing blanks are dropped first: "23:59:59 a " is counted as "23:59:59 a". Pieces
          // with a field allowed to be cut are counted apart.
          if (inteiro && !mostrado.empty()) ++(cortado ? cortadas : inteiros)[mostrado];
        }
      }
    std::vector<std::pair<std::string, int>> porTamanho(inteiros.begin(), inteiros.end());
    // Longest first, and stable so ties keep the map's order. "23:59:59 a" is blanked out before
    // "23:59:59", which would otherwise also match at its start.
    std::stable_sort(porTamanho.begin(), porTamanho.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string restante = texto;
    // Each shown value must appear, bounded by blanks, as often as boxes show it. Each match is
    // then blanked out so shorter values cannot reuse it.
    for (const auto& [valor, caixas] : porTamanho) {
      int vezes = 0;
      for (size_t p = restante.find(valor); p != std::string::npos; p = restante.find(valor, p + 1)) {
        const size_t fim = p + valor.size();
        // A match inside a longer word is skipped.
        if ((p > 0 && !std::isspace(static_cast<unsigned char>(restante[p - 1]))) ||
            (fim < restante.size() && !std::isspace(static_cast<unsigned char>(restante[fim]))))
          continue;
        ++vezes;
        // Blanking keeps the text's length, so later offsets stay valid.
        restante.replace(p, valor.size(), std::string(valor.size(), ' '));
      }
      EXPECT_EQ(vezes, caixas) << "\"" << valor << "\"";
    }
    const std::string reticencias = "…";
    int cortes_ = 0;
    // For each ellipsis left, the stretch of non-blanks before it is what the box kept.
    for (size_t p = restante.find(reticencias); p != std::string::npos; p = restante.find(reticencias, p + 1)) {
      size_t inicio = p;
      while (inicio > 0 && !std::isspace(static_cast<unsigned char>(restante[inicio - 1]))) --inicio;
      const std::string comeco = restante.substr(inicio, p - inicio);
      for (auto& [valor, caixas] : cortadas)
        if (comeco.size() * 2 >= valor.size() && valor.rfind(comeco, 0) == 0 && caixas > 0) {
          --caixas;
          ++cortes_;
          break;
        }
    }
    // Nothing else is cut short, labels included.
    int esperados = 0;
    // Each cut value must be found cut as many times as boxes show it.
    for (const auto& [valor, caixas] : cortadas) EXPECT_EQ(caixas, 0) << "\"" << valor << "\" not cut on its line";
    // Every ellipsis on the page must belong to an expected cut, so no label or other value was
    // cut.
    for (size_t p = texto.find(reticencias); p != std::string::npos; p = texto.find(reticencias, p + 1)) ++esperados;
    EXPECT_EQ(esperados, cortes_) << texto;
    auto semEspacos = [](std::string t) {
      t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }), t.end());
      return t;
    };
    texto = semEspacos(texto);
    // Long values may wrap, so they are sought with all whitespace removed from both sides.
    for (const auto& valor : longos) EXPECT_NE(texto.find(semEspacos(valor)), std::string::npos) << valor;
    // And inside its box: no text runs over another.
    const auto palavras = Palavras(pdf);
    std::vector<std::string> sobrepostas;
    // Each pair of words is compared once.
    for (size_t i = 0; i < palavras.size(); ++i)
      for (size_t j = i + 1; j < palavras.size(); ++j) {
        const TPalavra &a = palavras[i], &b = palavras[j];
        const double x = std::min(a.X2, b.X2) - std::max(a.X1, b.X1), y = std::min(a.Y2, b.Y2) - std::max(a.Y1, b.Y1);
        // Words overlapping by more than half a point in both directions count as printed over
        // each other.
        if (x > 0.5 && y > 0.5) sobrepostas.push_back(a.Texto + " / " + b.Texto);
      }
    // The message, and its front(), is built only on failure, when the list is not empty.
    EXPECT_TRUE(sobrepostas.empty()) << sobrepostas.size() << " words over others, first " << sobrepostas.front();
    // Amounts, quantities and dates keep clear of their box's sides: no ink within 1.5 points of them
    // beside their middle, on a picture of the page at 4 pixels a point.
    const QImage pagina = document.PagePicture(0, 288);
    // Any pixel darker than gray 160 within the rectangle, given in points, counts as ink. Pixels
    // off the picture are skipped.
    auto tinta = [&](double x1, double x2, double y1, double y2) {
      for (int y = static_cast<int>(y1 * 4); y <= static_cast<int>(y2 * 4); ++y)
        for (int x = static_cast<int>(x1 * 4); x <= static_cast<int>(x2 * 4); ++x)
          if (pagina.valid(x, y) && qGray(pagina.pixel(x, y)) < 160) return true;
      return false;
    };
    int numeros = 0;
    // Only words equal to the widest amount, quantities, factor or date are checked.
    for (const auto& p : palavras) {
      if (p.Texto != "99.999.999,99" && p.Texto != "100.000,00" && p.Texto != "100.000.000,00" &&
          p.Texto != "999,99" && p.Texto != "28/02/2023")
        continue;
      ++numeros;
      // Only the middle 40% of the word's height is checked, so borders above and below it are
      // ignored.
      const double meio1 = p.Y1 + (p.Y2 - p.Y1) * 0.3, meio2 = p.Y2 - (p.Y2 - p.Y1) * 0.3;
      // A strip from 1.5 to 0.3 points left of the word must have no ink.
      EXPECT_FALSE(tinta(p.X1 - 1.5, p.X1 - 0.3, meio1, meio2)) << p.Texto << " at " << p.X1 << "," << p.Y1 << " left";
      // The same strip on the right.
      EXPECT_FALSE(tinta(p.X2 + 0.3, p.X2 + 1.5, meio1, meio2)) << p.Texto << " at " << p.X1 << "," << p.Y1 << " right";
    }
    // At least one such word was found, so the check really ran.
    EXPECT_GT(numeros, 0);
  }
}

TEST_F(Formularios, EveryPageRecordPrintsOnAPageOfItsOwn) {
  // Repetir copies only the first guide's procedure, so guide one has six procedures: two pages at
  // five lines. The other two keep one each, making four SP/SADT pages, while the annex prints one
  // page per guide, three in all.
  const std::string sadt = Repetir(TissFixture("app/lote_sp_sadt_tres_guias_4_01_00.xml"), "procedimentoExecutado",
                                   6, ComCodigo);
  struct Caso {
    std::string Texto;
    F Formulario;
  } casos[] = {
      {TissFixture("tiss/v4_01_00/lote_consulta.xml"), F::Consulta},
      {sadt, F::SpSadt},
      {sadt, F::AnexoOutrasDespesas},
      {Repetir(TissFixture("tiss/v4_01_00/lote_resumo_internacao.xml"), "procedimentoExecutado", 11),
       F::ResumoInternacao},
      {Repetir(TissFixture("tiss/v4_01_00/lote_honorarios.xml"), "procedimentoRealizado", 11), F::Honorarios},
      {Repetir(TissFixture("tiss/v4_01_00/lote_odonto.xml"), "procedimentosExecutados", 41), F::Odonto},
  };
  // Eleven fee procedures with a member each need three pages of five team lines.
  const int paginas[] = {1, 4, 3, 2, 3, 3};
  for (size_t i = 0; i < std::size(casos); ++i) {
    const TLote lote = BindText(casos[i].Texto);
    const auto report = Formulario(lote, casos[i].Formulario);
    report->Run();
    // Records per form: 1, 4, 3, then eleven procedures at ten a page give 2, then 3, then 41
    // odonto lines at twenty a page give 3.
    EXPECT_EQ(report->Paginas()->RowCount(), paginas[i]) << i;
    const TPrintDocument document(report->ExcelFile(), 0);
    // The printed document has one page per record.
    ASSERT_EQ(document.PageCount(), paginas[i]) << i;
    // Each page starts at its record's first row, with every column of the form.
    const int rows = TRange::Parse(Modelos()[static_cast<size_t>(casos[i].Formulario)].Banda).Row2 + 1;
    for (int p = 0; p < document.PageCount(); ++p) EXPECT_EQ(document.Page(p).Rows.front(), p * rows) << i;
    // What the preview, the printer and the PDF draw fills one record at a time, and reads the same.
    const auto source = report->PrintSource();
    // The report's print source fills one record at a time.
    EXPECT_TRUE(source->ByRecord()) << i;
    const TPrintDocument porRegistro(source, 0);
    // Printing record by record gives the same page count.
    ASSERT_EQ(porRegistro.PageCount(), paginas[i]) << i;
    const std::string dir = TempDir("formularios_por_registro");
    ASSERT_TRUE(document.ExportToPdf(dir + "/inteiro.pdf"));
    report->ExportToPDF(dir + "/registros.pdf");
    // The whole-workbook PDF and the record-by-record PDF must have the same text.
    EXPECT_EQ(PdfText(dir + "/registros.pdf"), PdfText(dir + "/inteiro.pdf")) << i;
  }
}

TEST_F(Formularios, ClaimFormsCarryNoPageHeaderOrFooterAndExportToSpreadsheets) {
  const TLote lote = Bind("tiss/v4_01_00/lote_sp_sadt.xml");
  const auto report = Formulario(lote, F::SpSadt);
  // The filled workbook keeps the template's no header or footer.
  EXPECT_FALSE(report->ExcelFile()->Sheets[0].PageSetup.HasHeaderOrFooter());
  // The top margin is the template's own.
  EXPECT_EQ(report->ExcelFile()->Sheets[0].PageSetup.Margins.Top, 0.0394);
  const std::string file = TempDir("formularios_xlsx") + "/spsadt.xlsx";
  report->ExportToExcel(file);
  // The sheet keeps its template name in the exported workbook.
  EXPECT_NE(ZipEntry(file, "xl/workbook.xml").find("name=\"SPSADT\""), std::string::npos);
  // Filled values are in the spreadsheet's shared strings.
  EXPECT_NE(ZipEntry(file, "xl/sharedStrings.xml").find("S-402"), std::string::npos);
  // The form's header and footer margins are 0 in the spreadsheet as on the page.
  EXPECT_NE(ZipEntry(file, "xl/worksheets/sheet1.xml")
                .find("<pageMargins left=\"0.2362\" right=\"0.1181\" top=\"0.0394\" bottom=\"0.0394\" header=\"0\" footer=\"0\"/>"),
            std::string::npos)
      << ZipEntry(file, "xl/worksheets/sheet1.xml");
}

// ---- the team iterator and the helpers ---------------------------------------------------------------

TEST_F(Formularios, TheTeamIteratorWalksEveryMemberOnceInProcedureOrder) {
  // The fixture's guide has a single procedure with two team members.
  const TLote lote = Bind("tiss/v3_00_00/guia_resumo_internacao.xml");
  auto guia = std::dynamic_pointer_cast<vexo::tiss::IGuiaResumoInternacao>(LoteGuiasDe(*lote.Arquivo)->Guias()[0]);
  TEquipeIterator it(guia->ProcedimentosExecutados());
  // Count is the number of members over all procedures.
  EXPECT_EQ(it.Count(), 2);
  // The sequence of the procedure the current member belongs to.
  EXPECT_EQ(it.Sequencia(), 1);
  EXPECT_EQ(it.Equipe()->NomeProfissional().ValueOrDefault(), "Ana");
  EXPECT_TRUE(it.Next());
  EXPECT_EQ(it.Equipe()->NomeProfissional().ValueOrDefault(), "Bia");
  // Past the last member Next returns false, Equipe is null and Sequencia is -1.
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(it.Equipe(), nullptr);
  EXPECT_EQ(it.Sequencia(), -1);
  // Next stays false once at the end.
  EXPECT_FALSE(it.Next());
  // First goes back to the first member.
  it.First();
  EXPECT_EQ(it.Equipe()->NomeProfissional().ValueOrDefault(), "Ana");
  // A null list gives an iterator that is at its end from the start.
  TEquipeIterator vazio(nullptr);
  EXPECT_EQ(vazio.Equipe(), nullptr);
  EXPECT_EQ(vazio.Sequencia(), -1);
  EXPECT_FALSE(vazio.Next());
}

TEST_F(Formularios, FieldNamesSequencesAndPageCounts) {
  // Campo writes the field's number with two digits.
  EXPECT_EQ(Campo(7), "Campo07");
  EXPECT_EQ(Campo(25, 3), "Campo25_3");
  // The index after the underscore is not padded.
  EXPECT_EQ(Campo(34, 10), "Campo34_10");
  EXPECT_EQ(CampoSeq(24, 1, 1), "Campo24_seq1");
  // CampoSeq's third argument is the index's width: (34, 1, 2) gives "seq01".
  EXPECT_EQ(CampoSeq(34, 1, 2), "Campo34_seq01");
  // Item sequences have at least two digits and end with " - ".
  EXPECT_EQ(SequenciaItem(1), "01 - ");
  EXPECT_EQ(SequenciaItem(123), "123 - ");
  EXPECT_EQ(SequenciaEquipe(3), "03");
  // A guide with no lists still takes one page.
  EXPECT_EQ(PaginasDaGuia({}), 1);
  // Each pair reads as an item count and the lines a page holds; counts of zero still give one
  // page.
  EXPECT_EQ(PaginasDaGuia({{0, 5}, {0, 4}}), 1);
  // The pages are the most any list needs: 5 at 5 a page is 1, 5 at 4 a page is 2.
  EXPECT_EQ(PaginasDaGuia({{5, 5}, {5, 4}}), 2);
  // 7 at 5 a page is 2, 9 at 4 a page is 3; the larger wins.
  EXPECT_EQ(PaginasDaGuia({{7, 5}, {9, 4}}), 3);
  // Twenty-one items at twenty a page give two pages.
  EXPECT_EQ(PaginasDaGuia({{21, 20}}), 2);
}

}  // namespace
}  // namespace quelvar::report::test
