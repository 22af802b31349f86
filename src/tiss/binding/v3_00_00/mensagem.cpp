// TISS 3.00.00: the message, its header with the transaction and provider identification, the
// blocks, the batch, its lists of claim forms and the epilogue.
#include "tiss/binding/shapes/mensagem.h"

#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_00 {

using namespace xml::content;

// ---- message -------------------------------------------------------------------------------------

constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// The header comes first and the epilogue last. Between Choice() and End() sit the two direction
// blocks as alternatives.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// Its base is kTArquivoTissBase, while the header and its parts below derive from
// xml::kTXmlBinding.
constinit const TXmlBindingClass kTMensagemTiss{"v3_00_00.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// ---- header ----------------------------------------------------------------------------------------

// "falhaNegocio", "assinaturaDigital" and "loginSenhaPrestador" are read by no operation; they are
// registered so that elements inserted around them land in place. The last two are complex in the
// schema and registered as text elements.
constexpr TCabecalhoMensagemTissNames kCabecalhoMensagemTissNames{
    .IdentificacaoTransacao = "ans:identificacaoTransacao",
    .Origem = "ans:origem",
    .Destino = "ans:destino",
    .Versao = "ans:versaoPadrao",
};
// origem and destino are both read by kTIdentificacaoPrestadorOuOperadora, so the same choice of
// provider or operator applies to each end. versaoPadrao is plain text after them.
constexpr xml::TContentEntry kTCabecalhoMensagemTissContent[] = {
    Complex("ans:identificacaoTransacao", &kTIdentificacaoTransacao),
    Simple("ans:falhaNegocio"),
    Complex("ans:origem", &kTIdentificacaoPrestadorOuOperadora),
    Complex("ans:destino", &kTIdentificacaoPrestadorOuOperadora),
    Simple("ans:versaoPadrao"),
    Simple("ans:assinaturaDigital"),
    Simple("ans:loginSenhaPrestador"),
};
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{
    "v3_00_00.TCabecalhoMensagemTiss", &xml::kTXmlBinding,
    &MakeShape<TCabecalhoMensagemTissShape, kCabecalhoMensagemTissNames>, kTCabecalhoMensagemTissContent};

// Four text fields: the transaction's type, sequence number, and registration date and time.
constexpr TIdentificacaoTransacaoNames kIdentificacaoTransacaoNames{
    .TipoTransacao = "ans:tipoTransacao",
    .SequencialTransacao = "ans:sequencialTransacao",
    .DataRegistroTransacao = "ans:dataRegistroTransacao",
    .HoraRegistroTransacao = "ans:horaRegistroTransacao",
};
// The elements appear in the same order as the fields of kIdentificacaoTransacaoNames, type first
// and time last.
constexpr xml::TContentEntry kTIdentificacaoTransacaoContent[] = {
    Simple("ans:tipoTransacao"),
    Simple("ans:sequencialTransacao"),
    Simple("ans:dataRegistroTransacao"),
    Simple("ans:horaRegistroTransacao"),
};
constinit const TXmlBindingClass kTIdentificacaoTransacao{
    "v3_00_00.TIdentificacaoTransacao", &xml::kTXmlBinding,
    &MakeShape<TIdentificacaoTransacaoShape, kIdentificacaoTransacaoNames>, kTIdentificacaoTransacaoContent};

// The two alternatives: a provider identification block, or the ANS registration as text.
constexpr TIdentificacaoPrestadorOuOperadoraNames kIdentificacaoPrestadorOuOperadoraNames{
    .IdentificacaoPrestador = "ans:identificacaoPrestador",
    .RegistroANS = "ans:registroANS",
};
// Choice() to End() encloses both entries, so nothing in this block lies outside the alternative.
constexpr xml::TContentEntry kTIdentificacaoPrestadorOuOperadoraContent[] = {
    Choice(),
    Complex("ans:identificacaoPrestador", &kTIdentificacaoPrestador),
    Simple("ans:registroANS"),
    End(),
};
// Used twice by kTCabecalhoMensagemTissContent, once for origem and once for destino.
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{
    "v3_00_00.TIdentificacaoPrestadorOuOperadora", &xml::kTXmlBinding,
    &MakeShape<TIdentificacaoPrestadorOuOperadoraShape, kIdentificacaoPrestadorOuOperadoraNames>,
    kTIdentificacaoPrestadorOuOperadoraContent};

// "codigoPrestadorNaOperadora" starts in lower case beside "CNPJ" and "CPF"; names match exactly.
constexpr TIdentificacaoPrestadorNames kIdentificacaoPrestadorNames{
    .CNPJ = "ans:CNPJ",
    .CPF = "ans:CPF",
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
};
// Three text alternatives inside one choice: CNPJ, CPF, or the provider's code at the operator.
constexpr xml::TContentEntry kTIdentificacaoPrestadorContent[] = {
    Choice(), Simple("ans:CNPJ"), Simple("ans:CPF"), Simple("ans:codigoPrestadorNaOperadora"), End(),
};
constinit const TXmlBindingClass kTIdentificacaoPrestador{
    "v3_00_00.TIdentificacaoPrestador", &xml::kTXmlBinding,
    &MakeShape<TIdentificacaoPrestadorShape, kIdentificacaoPrestadorNames>, kTIdentificacaoPrestadorContent};

// ---- blocks and batch ------------------------------------------------------------------------------

constexpr TPrestadorParaOperadoraNames kPrestadorParaOperadoraNames{.LoteGuias = "ans:loteGuias"};
// In this version the choice holds a single alternative, loteGuias.
constexpr xml::TContentEntry kTPrestadorParaOperadoraContent[] = {
    Choice(),
    Complex("ans:loteGuias", &kTLoteGuias),
    End(),
};
constinit const TXmlBindingClass kTPrestadorParaOperadora{
    "v3_00_00.TPrestadorParaOperadora", &xml::kTXmlBinding,
    &MakeShape<TPrestadorParaOperadoraShape, kPrestadorParaOperadoraNames>, kTPrestadorParaOperadoraContent};

// No content registered: asking it for an element raises.
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_00_00.TOperadoraParaPrestador", &xml::kTXmlBinding,
                                                          &xml::Factory<TOperadoraParaPrestadorShape>};

// Maps the batch number and the forms block.
constexpr TLoteGuiasNames kLoteGuiasNames{.NumeroLote = "ans:numeroLote", .GuiasTiss = "ans:guiasTISS"};
// The batch number comes before the forms block.
constexpr xml::TContentEntry kTLoteGuiasContent[] = {
    Simple("ans:numeroLote"),
    Complex("ans:guiasTISS", &kTGuiasTiss),
};
// Derives from kTLoteGuiasBase rather than xml::kTXmlBinding.
constinit const TXmlBindingClass kTLoteGuias{"v3_00_00.TLoteGuias", &kTLoteGuiasBase,
                                             &MakeShape<TLoteGuiasShape, kLoteGuiasNames>, kTLoteGuiasContent};

// GuiasHonorarios maps to guiaHonorarioIndividual and GuiasSpSadt to the hyphenated guiaSP-SADT.
// Element names must be given exactly as they appear in the document.
constexpr TGuiasTissNames kGuiasTissNames{
    .GuiasConsulta = "ans:guiaConsulta",
    .GuiasSpSadt = "ans:guiaSP-SADT",
    .GuiasResumoInternacao = "ans:guiaResumoInternacao",
    .GuiasHonorarios = "ans:guiaHonorarioIndividual",
    .GuiasOdonto = "ans:guiaOdonto",
};
// Five ComplexList entries, one per kind of form, sit inside one Choice. Each entry is a repeated
// element bound to that form's class in guias.cpp.
constexpr xml::TContentEntry kTGuiasTissContent[] = {
    Choice(),
    ComplexList("ans:guiaConsulta", &kTGuiaConsulta),
    ComplexList("ans:guiaSP-SADT", &kTGuiaSpSadt),
    ComplexList("ans:guiaResumoInternacao", &kTGuiaResumoInternacao),
    ComplexList("ans:guiaHonorarioIndividual", &kTGuiaHonorarios),
    ComplexList("ans:guiaOdonto", &kTGuiaOdonto),
    End(),
};
constinit const TXmlBindingClass kTGuiasTiss{"v3_00_00.TGuiasTiss", &xml::kTXmlBinding,
                                             &MakeShape<TGuiasTissShape, kGuiasTissNames>, kTGuiasTissContent};

// The epilogue maps a single field, the hash.
constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
// One text element and nothing else.
constexpr xml::TContentEntry kTEpilogoContent[] = {Simple("ans:hash")};
constinit const TXmlBindingClass kTEpilogo{"v3_00_00.TEpilogo", &xml::kTXmlBinding,
                                           &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

}  // namespace vexo::tiss::v3_00_00
