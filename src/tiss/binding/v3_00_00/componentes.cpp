// TISS 3.00.00: the blocks of the claim forms. Where the schema's type goes on after the elements
// registered here (the beneficiary's identifier, the fees executor's professional data), the rest is
// neither read nor placed.
#include "tiss/binding/shapes/componentes.h"

#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_00 {

using namespace xml::content;

// ---- headers, authorisation, beneficiary ---------------------------------------------------------

constexpr TGuiaCabecalhoNames kGuiaCabecalhoNames{
    .RegistroAns = "ans:registroANS",
    .NumeroGuiaPrestador = "ans:numeroGuiaPrestador",
};
// Registers the header's two values as simple elements. Each string repeats one of the names
// record, so a rename changes both.
constexpr xml::TContentEntry kTGuiaCabecalhoContent[] = {
    Simple("ans:registroANS"),
    Simple("ans:numeroGuiaPrestador"),
};
// Qualified name, parent class, factory and content table. The names record is a namespace-scope
// constexpr object because MakeShape takes it as a reference template argument, and each call of
// the factory builds a TGuiaCabecalhoShape over it.
constinit const TXmlBindingClass kTGuiaCabecalho{"v3_00_00.TGuiaCabecalho", &xml::kTXmlBinding,
                                                 &MakeShape<TGuiaCabecalhoShape, kGuiaCabecalhoNames>,
                                                 kTGuiaCabecalhoContent};

// The same two values as the plain header, plus the number of the main guide.
constexpr TGuiaCabecalhoSpSadtNames kGuiaCabecalhoSpSadtNames{
    .RegistroAns = "ans:registroANS",
    .NumeroGuiaPrestador = "ans:numeroGuiaPrestador",
    .GuiaPrincipal = "ans:guiaPrincipal",
};
// Three sequences nest: an outer one holds a first with the registration and the provider's
// number, and a second with the main guide. The three End entries close them innermost first.
constexpr xml::TContentEntry kTGuiaCabecalhoSpSadtContent[] = {
    Sequence(), Sequence(), Simple("ans:registroANS"),   Simple("ans:numeroGuiaPrestador"),
    End(),      Sequence(), Simple("ans:guiaPrincipal"), End(),
    End(),
};
// Built on a shape type of its own, whose names record adds GuiaPrincipal to the two fields it
// shares with the plain header.
constinit const TXmlBindingClass kTGuiaCabecalhoSpSadt{"v3_00_00.TGuiaCabecalhoSpSadt", &xml::kTXmlBinding,
                                                       &MakeShape<TGuiaCabecalhoSpSadtShape, kGuiaCabecalhoSpSadtNames>,
                                                       kTGuiaCabecalhoSpSadtContent};

constexpr TDadosAutorizacaoNames kDadosAutorizacaoNames{
    .NumeroGuiaOperadora = "ans:numeroGuiaOperadora",
    .DataAutorizacao = "ans:dataAutorizacao",
    .Senha = "ans:senha",
    .DataValidadeSenha = "ans:dataValidadeSenha",
};
// Four plain values, in the order the names record follows.
constexpr xml::TContentEntry kTDadosAutorizacaoContent[] = {
    Simple("ans:numeroGuiaOperadora"),
    Simple("ans:dataAutorizacao"),
    Simple("ans:senha"),
    Simple("ans:dataValidadeSenha"),
};
// TDadosAutorizacaoShape reads these four names, and none is null in this version.
constinit const TXmlBindingClass kTDadosAutorizacao{"v3_00_00.TDadosAutorizacao", &xml::kTXmlBinding,
                                                    &MakeShape<TDadosAutorizacaoShape, kDadosAutorizacaoNames>,
                                                    kTDadosAutorizacaoContent};

constexpr TDadosBeneficiarioNames kDadosBeneficiarioNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = "ans:nomeBeneficiario",
    .NumeroCNS = "ans:numeroCNS",
};
constexpr xml::TContentEntry kTDadosBeneficiarioContent[] = {
    Simple("ans:numeroCarteira"),
    Simple("ans:atendimentoRN"),
    Simple("ans:nomeBeneficiario"),
    Simple("ans:numeroCNS"),
};
// Its content table is reused by the dental beneficiary below.
constinit const TXmlBindingClass kTDadosBeneficiario{"v3_00_00.TDadosBeneficiario", &xml::kTXmlBinding,
                                                     &MakeShape<TDadosBeneficiarioShape, kDadosBeneficiarioNames>,
                                                     kTDadosBeneficiarioContent};

// Plan, company, telephone and holder are the dental form's elements, its siblings.
constexpr TDadosBeneficiarioOdontoNames kDadosBeneficiarioOdontoNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = "ans:nomeBeneficiario",
    .NumeroCNS = "ans:numeroCNS",
    .Plano = "ans:planoBeneficiario",
    .NomeEmpresa = "ans:nomeEmpresa",
    .NumeroTelefone = "ans:numeroTelefone",
    .NomeTitular = "ans:nomeTitular",
};
// Reuses the plain beneficiary's content table, so only the four shared elements are registered in
// this block. The plan, company, telephone and holder names point at elements that this table
// leaves out.
constinit const TXmlBindingClass kTDadosBeneficiarioOdonto{
    "v3_00_00.TDadosBeneficiarioOdonto", &xml::kTXmlBinding,
    &MakeShape<TDadosBeneficiarioOdontoShape, kDadosBeneficiarioOdontoNames>, kTDadosBeneficiarioContent};

// ---- contracted and executing providers ----------------------------------------------------------

constexpr TContratadoExecutanteNames kContratadoExecutanteConsultaNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .Cpf = "ans:cpfContratado",
    .Cnpj = "ans:cnpjContratado",
    .Nome = "ans:nomeContratado",
    .CNES = "ans:CNES",
};
// The choice allows one of the operator's code, the CPF or the CNPJ. The first End closes it, and
// the name follows inside the sequence. The second End closes the sequence before CNES, so CNES
// sits after it.
constexpr xml::TContentEntry kTContratadoExecutanteConsultaContent[] = {
    Sequence(),
    Choice(),
    Simple("ans:codigoPrestadorNaOperadora"),
    Simple("ans:cpfContratado"),
    Simple("ans:cnpjContratado"),
    End(),
    Simple("ans:nomeContratado"),
    End(),
    Simple("ans:CNES"),
};
// Uses the generic executor shape; the fees and the data variants below use shapes of their own.
constinit const TXmlBindingClass kTContratadoExecutanteConsulta{
    "v3_00_00.TContratadoExecutanteConsulta", &xml::kTXmlBinding,
    &MakeShape<TContratadoExecutanteShape, kContratadoExecutanteConsultaNames>, kTContratadoExecutanteConsultaContent};

// The fees executor spells its code ans:codigonaOperadora, with a lower-case n, and adds a suffix
// to its name and CNES. Its names record sets no CPF or CNPJ.
constexpr TContratadoExecutanteHonorariosNames kContratadoExecutanteHonorariosNames{
    .CodigoPrestadorNaOperadora = "ans:codigonaOperadora",
    .Nome = "ans:nomeContratadoExecutante",
    .CNES = "ans:cnesContratadoExecutante",
};
// Three plain values in a row, with no choice.
constexpr xml::TContentEntry kTContratadoExecutanteHonorariosContent[] = {
    Simple("ans:codigonaOperadora"),
    Simple("ans:nomeContratadoExecutante"),
    Simple("ans:cnesContratadoExecutante"),
};
constinit const TXmlBindingClass kTContratadoExecutanteHonorarios{
    "v3_00_00.TContratadoExecutanteHonorarios", &xml::kTXmlBinding,
    &MakeShape<TContratadoExecutanteHonorariosShape, kContratadoExecutanteHonorariosNames>,
    kTContratadoExecutanteHonorariosContent};

// Shared by the requesting contractor and the summary's executing contractor, whose content
// entries give kTContratadoDados as their class.
constexpr TContratadoDadosNames kContratadoDadosNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .Cpf = "ans:cpfContratado",
    .Cnpj = "ans:cnpjContratado",
    .Nome = "ans:nomeContratado",
};
// Unlike the consultation executor, the choice and the name are not wrapped in a sequence, and
// there is no CNES.
constexpr xml::TContentEntry kTContratadoDadosContent[] = {
    Choice(),
    Simple("ans:codigoPrestadorNaOperadora"),
    Simple("ans:cpfContratado"),
    Simple("ans:cnpjContratado"),
    End(),
    Simple("ans:nomeContratado"),
};
// Read by TContratadoDadosShape through all four names above.
constinit const TXmlBindingClass kTContratadoDados{"v3_00_00.TContratadoDados", &xml::kTXmlBinding,
                                                   &MakeShape<TContratadoDadosShape, kContratadoDadosNames>,
                                                   kTContratadoDadosContent};

// The place of care of the fees form: its code (operator's code or CNPJ) sits in a block of its own,
// its CNES in lower case.
constexpr TLocalContratadoNames kLocalContratadoNames{
    .CodigoContratado = "ans:codigoContratado",
    .Cpf = nullptr,
    .Nome = "ans:nomeContratado",
    .CNES = "ans:cnes",
};
// The code is a child block of its own class. The CPF name is null, so the Cpf operation answers
// its absent handle.
constexpr xml::TContentEntry kTLocalContratadoContent[] = {
    Complex("ans:codigoContratado", &kTCodigoLocalContratado),
    Simple("ans:nomeContratado"),
    Simple("ans:cnes"),
};
// Only the code block, the name and the lower-case CNES are registered here.
constinit const TXmlBindingClass kTLocalContratado{"v3_00_00.TLocalContratado", &xml::kTXmlBinding,
                                                   &MakeShape<TLocalContratadoShape, kLocalContratadoNames>,
                                                   kTLocalContratadoContent};

// Either the operator's code or the place's CNPJ.
constexpr TCodigoLocalContratadoNames kCodigoLocalContratadoNames{
    .CodigoPrestadorNaOperadora = "ans:codigoNaOperadora",
    .Cnpj = "ans:cnpjLocalExecutante",
};
// A choice alone, closed by End, so a block holds one of the two.
constexpr xml::TContentEntry kTCodigoLocalContratadoContent[] = {
    Choice(),
    Simple("ans:codigoNaOperadora"),
    Simple("ans:cnpjLocalExecutante"),
    End(),
};
constinit const TXmlBindingClass kTCodigoLocalContratado{
    "v3_00_00.TCodigoLocalContratado", &xml::kTXmlBinding,
    &MakeShape<TCodigoLocalContratadoShape, kCodigoLocalContratadoNames>, kTCodigoLocalContratadoContent};

// The SP/SADT executor keeps its provider's code and name flat; an adapter presents them.
constexpr TDadosExecutanteNames kDadosExecutanteNames{
    .ContratadoExecutante = {.Adapter = &kTDadosExecutanteContratadoExecutante},
    .CNES = "ans:CNES",
};
// The code and the name lie here, flat beside CNES. They are registered in this table although the
// names record gives no names for them, because the adapter, whose parent binding is this
// executor, presents them.
constexpr xml::TContentEntry kTDadosExecutanteContent[] = {
    Simple("ans:codigonaOperadora"),
    Simple("ans:nomeContratado"),
    Simple("ans:CNES"),
};
// ContratadoExecutante gives an Adapter and no Element, so Block makes the adapter at its first
// call and keeps it in the cache the shape passes. Later calls return that same object.
constinit const TXmlBindingClass kTDadosExecutante{"v3_00_00.TDadosExecutante", &xml::kTXmlBinding,
                                                   &MakeShape<TDadosExecutanteShape, kDadosExecutanteNames>,
                                                   kTDadosExecutanteContent};

// This executor has no CPF or CNPJ element.
constexpr TContratadoDadosNames kDadosExecutanteContratadoExecutanteNames{
    .CodigoPrestadorNaOperadora = "ans:codigonaOperadora",
    .Cpf = nullptr,
    .Cnpj = nullptr,
    .Nome = "ans:nomeContratado",
};
// Derives from kTInexistentNodeBinding and gives no content table, so an adapter made over it has
// no element of its own and nothing to create. Cpf and Cnpj answer absent because their names are
// null.
constinit const TXmlBindingClass kTDadosExecutanteContratadoExecutante{
    "v3_00_00.TDadosExecutanteContratadoExecutante", &xml::kTInexistentNodeBinding,
    &MakeShape<TContratadoDadosAdapterShape, kDadosExecutanteContratadoExecutanteNames>};

// Same shape as the SP/SADT executor, but here Element is set. Block therefore reads the child
// ans:contratadoExecutante and never makes an adapter.
constexpr TDadosExecutanteNames kDadosExecutanteResumoInternacaoNames{
    .ContratadoExecutante = {.Element = "ans:contratadoExecutante"},
    .CNES = "ans:CNES",
};
// The child is of kTContratadoDados, so the summary's executor offers code, CPF or CNPJ, where the
// SP/SADT adapter has no CPF or CNPJ.
constexpr xml::TContentEntry kTDadosExecutanteResumoInternacaoContent[] = {
    Complex("ans:contratadoExecutante", &kTContratadoDados),
    Simple("ans:CNES"),
};
constinit const TXmlBindingClass kTDadosExecutanteResumoInternacao{
    "v3_00_00.TDadosExecutanteResumoInternacao", &xml::kTXmlBinding,
    &MakeShape<TDadosExecutanteShape, kDadosExecutanteResumoInternacaoNames>, kTDadosExecutanteResumoInternacaoContent};

// ---- professionals, requester and request ------------------------------------------------------------

constexpr TDadosSolicitanteNames kDadosSolicitanteNames{
    .ContratadoSolicitante = "ans:contratadoSolicitante",
    .ProfissionalSolicitante = "ans:profissionalSolicitante",
};
// Two child blocks: the contractor of kTContratadoDados and the professional of
// kTProfissionalDados.
constexpr xml::TContentEntry kTDadosSolicitanteContent[] = {
    Complex("ans:contratadoSolicitante", &kTContratadoDados),
    Complex("ans:profissionalSolicitante", &kTProfissionalDados),
};
// Child reads both blocks by the names above, which are both set.
constinit const TXmlBindingClass kTDadosSolicitante{"v3_00_00.TDadosSolicitante", &xml::kTXmlBinding,
                                                    &MakeShape<TDadosSolicitanteShape, kDadosSolicitanteNames>,
                                                    kTDadosSolicitanteContent};

constexpr TProfissionalDadosNames kProfissionalDadosNames{
    .Nome = "ans:nomeProfissional",
    .Conselho = "ans:conselhoProfissional",
    .NumeroConselho = "ans:numeroConselhoProfissional",
    .UF = "ans:UF",
    .CBOS = "ans:CBOS",
};
// The professional's five values, flat in one block, none null.
constexpr xml::TContentEntry kTProfissionalDadosContent[] = {
    Simple("ans:nomeProfissional"),
    Simple("ans:conselhoProfissional"),
    Simple("ans:numeroConselhoProfissional"),
    Simple("ans:UF"),
    Simple("ans:CBOS"),
};
constinit const TXmlBindingClass kTProfissionalDados{"v3_00_00.TProfissionalDados", &xml::kTXmlBinding,
                                                     &MakeShape<TProfissionalDadosShape, kProfissionalDadosNames>,
                                                     kTProfissionalDadosContent};

// The dental form keeps both professionals flat under abbreviated names. The requester has CRO, UF
// and CBOS; the first executor has code, CRO, UF and CNES; a second executor has name, CRO, UF and
// CBOS.
constexpr TDadosProfissionaisResponsaveisNames kDadosProfissionaisResponsaveisNames{
    .NomeProfissionalSolicitante = "ans:nomeProfSolic",
    .CroSolicitante = "ans:croSolic",
    .UfSolicitante = "ans:ufSolic",
    .CbosSolicitante = "ans:cbosSolic",
    .CodigoProfissionalExecutante = "ans:codigoProfExec",
    .NomeProfissionalExecutante = "ans:nomeProfExec",
    .CroExecutante = "ans:croExec",
    .UfExecutante = "ans:ufExec",
    .CnesExecutante = "ans:cnesExec",
    .NomeProfissionalExecutante2 = "ans:nomeProfExec2",
    .CroExecutante2 = "ans:croExec2",
    .UfExecutante2 = "ans:ufExec2",
    .CbosExecutante2 = "ans:cbosExec2",
};
// Thirteen plain values in the record's order, four per row. A new name needs its entry here in
// schema position.
constexpr xml::TContentEntry kTDadosProfissionaisResponsaveisContent[] = {
    Simple("ans:nomeProfSolic"),  Simple("ans:croSolic"),      Simple("ans:ufSolic"),  Simple("ans:cbosSolic"),
    Simple("ans:codigoProfExec"), Simple("ans:nomeProfExec"),  Simple("ans:croExec"),  Simple("ans:ufExec"),
    Simple("ans:cnesExec"),       Simple("ans:nomeProfExec2"), Simple("ans:croExec2"), Simple("ans:ufExec2"),
    Simple("ans:cbosExec2"),
};
constinit const TXmlBindingClass kTDadosProfissionaisResponsaveis{
    "v3_00_00.TDadosProfissionaisResponsaveis", &xml::kTXmlBinding,
    &MakeShape<TDadosProfissionaisResponsaveisShape, kDadosProfissionaisResponsaveisNames>,
    kTDadosProfissionaisResponsaveisContent};

constexpr TDadosSolicitacaoNames kDadosSolicitacaoNames{
    .DataSolicitacao = "ans:dataSolicitacao",
    .CaraterAtendimento = "ans:caraterAtendimento",
    .IndicacaoClinica = "ans:indicacaoClinica",
};
// Request date, character of care and clinical indication, all plain values.
constexpr xml::TContentEntry kTDadosSolicitacaoContent[] = {
    Simple("ans:dataSolicitacao"),
    Simple("ans:caraterAtendimento"),
    Simple("ans:indicacaoClinica"),
};
constinit const TXmlBindingClass kTDadosSolicitacao{"v3_00_00.TDadosSolicitacao", &xml::kTXmlBinding,
                                                    &MakeShape<TDadosSolicitacaoShape, kDadosSolicitacaoNames>,
                                                    kTDadosSolicitacaoContent};

// ---- care data -------------------------------------------------------------------------------------

// Special coverage, care regime and occupational health came with later versions.
constexpr TDadosAtendimentoConsultaNames kDadosAtendimentoConsultaNames{
    .CoberturaEspecial = nullptr,
    .RegimeAtendimento = nullptr,
    .SaudeOcupacional = nullptr,
    .DataAtendimento = "ans:dataAtendimento",
    .TipoConsulta = "ans:tipoConsulta",
    .Procedimento = "ans:procedimento",
};
// The procedure is a child block of class kTProcedimentoConsulta. The three names that are null in
// the record have no entry here.
constexpr xml::TContentEntry kTDadosAtendimentoConsultaContent[] = {
    Simple("ans:dataAtendimento"),
    Simple("ans:tipoConsulta"),
    Complex("ans:procedimento", &kTProcedimentoConsulta),
};
constinit const TXmlBindingClass kTDadosAtendimentoConsulta{
    "v3_00_00.TDadosAtendimentoConsulta", &xml::kTXmlBinding,
    &MakeShape<TDadosAtendimentoConsultaShape, kDadosAtendimentoConsultaNames>, kTDadosAtendimentoConsultaContent};

// The reason for ending is read from ans:motivoSaida. Regime and occupational health are null, so
// those operations answer absent.
constexpr TDadosAtendimentoNames kDadosAtendimentoNames{
    .TipoAtendimento = "ans:tipoAtendimento",
    .IndicacaoAcidente = "ans:indicacaoAcidente",
    .TipoConsulta = "ans:tipoConsulta",
    .MotivoEncerramento = "ans:motivoSaida",
    .RegimeAtendimento = nullptr,
    .SaudeOcupacional = nullptr,
};
// Four plain values, matching the four names that are set.
constexpr xml::TContentEntry kTDadosAtendimentoContent[] = {
    Simple("ans:tipoAtendimento"),
    Simple("ans:indicacaoAcidente"),
    Simple("ans:tipoConsulta"),
    Simple("ans:motivoSaida"),
};
constinit const TXmlBindingClass kTDadosAtendimento{"v3_00_00.TDadosAtendimento", &xml::kTXmlBinding,
                                                    &MakeShape<TDadosAtendimentoShape, kDadosAtendimentoNames>,
                                                    kTDadosAtendimentoContent};

// ---- hospitalisation -------------------------------------------------------------------------------

constexpr TDadosInternacaoNames kDadosInternacaoNames{
    .CaraterAtendimento = "ans:caraterAtendimento",
    .TipoFaturamento = "ans:tipoFaturamento",
    .DataInicioFaturamento = "ans:dataInicioFaturamento",
    .HoraInicioFaturamento = "ans:horaInicioFaturamento",
    .DataFinalFaturamento = "ans:dataFinalFaturamento",
    .HoraFinalFaturamento = "ans:horaFinalFaturamento",
    .TipoInternacao = "ans:tipoInternacao",
    .RegimeInternacao = "ans:regimeInternacao",
    .Declaracoes = "ans:declaracoes",
};
// Billing dates and times come before the hospitalisation type and regime. ans:declaracoes is a
// repeated complex element whose occurrences bind as kTDeclaracao.
constexpr xml::TContentEntry kTDadosInternacaoContent[] = {
    Simple("ans:caraterAtendimento"),
    Simple("ans:tipoFaturamento"),
    Simple("ans:dataInicioFaturamento"),
    Simple("ans:horaInicioFaturamento"),
    Simple("ans:dataFinalFaturamento"),
    Simple("ans:horaFinalFaturamento"),
    Simple("ans:tipoInternacao"),
    Simple("ans:regimeInternacao"),
    ComplexList("ans:declaracoes", &kTDeclaracao),
};
constinit const TXmlBindingClass kTDadosInternacao{"v3_00_00.TDadosInternacao", &xml::kTXmlBinding,
                                                   &MakeShape<TDadosInternacaoShape, kDadosInternacaoNames>,
                                                   kTDadosInternacaoContent};

constexpr TDeclaracaoNames kDeclaracaoNames{
    .DeclaracaoNascido = "ans:declaracaoNascido",
    .DiagnosticoObito = "ans:diagnosticoObito",
    .DeclaracaoObito = "ans:declaracaoObito",
    .IndicadorDORN = "ans:indicadorDORN",
};
// Four plain values of one declaration.
constexpr xml::TContentEntry kTDeclaracaoContent[] = {
    Simple("ans:declaracaoNascido"),
    Simple("ans:diagnosticoObito"),
    Simple("ans:declaracaoObito"),
    Simple("ans:indicadorDORN"),
};
constinit const TXmlBindingClass kTDeclaracao{"v3_00_00.TDeclaracao", &xml::kTXmlBinding,
                                              &MakeShape<TDeclaracaoShape, kDeclaracaoNames>, kTDeclaracaoContent};

// The Diagnosticos operation reads the repeated element ans:diagnostico, in the singular.
constexpr TDadosSaidaInternacaoNames kDadosSaidaInternacaoNames{
    .Diagnosticos = "ans:diagnostico",
    .IndicadorAcidente = "ans:indicadorAcidente",
    .MotivoEncerramento = "ans:motivoSaidaInternacao",
};
// The diagnosis is registered as a simple list, ahead of the accident indicator and the reason for
// leaving.
constexpr xml::TContentEntry kTDadosSaidaInternacaoContent[] = {
    SimpleList("ans:diagnostico"),
    Simple("ans:indicadorAcidente"),
    Simple("ans:motivoSaidaInternacao"),
};
constinit const TXmlBindingClass kTDadosSaidaInternacao{
    "v3_00_00.TDadosSaidaInternacao", &xml::kTXmlBinding,
    &MakeShape<TDadosSaidaInternacaoShape, kDadosSaidaInternacaoNames>, kTDadosSaidaInternacaoContent};

// The fees form's hospitalisation block has no times and no character of care.
constexpr TDadosInternacaoHonorariosNames kDadosInternacaoHonorariosNames{
    .DataInicioFaturamento = "ans:dataInicioFaturamento",
    .DataFimFaturamento = "ans:dataFimFaturamento",
    .CaraterAtendimento = nullptr,
};
// Only the two billing dates are registered. CaraterAtendimento is null in the names, so its
// operation answers absent.
constexpr xml::TContentEntry kTDadosInternacaoHonorariosContent[] = {
    Simple("ans:dataInicioFaturamento"),
    Simple("ans:dataFimFaturamento"),
};
// The last class of this file; its factory builds the fees hospitalisation shape over the two
// dates.
constinit const TXmlBindingClass kTDadosInternacaoHonorarios{
    "v3_00_00.TDadosInternacaoHonorarios", &xml::kTXmlBinding,
    &MakeShape<TDadosInternacaoHonorariosShape, kDadosInternacaoHonorariosNames>, kTDadosInternacaoHonorariosContent};

}  // namespace vexo::tiss::v3_00_00
