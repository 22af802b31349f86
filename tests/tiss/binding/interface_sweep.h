// Calls every operation of every model interface a binding offers, and of the bindings those
// operations hand out, recording the failures that mean a binding class is wrong: an element an
// operation asks for that its class does not register (or registers as the other kind), and a child
// or list item whose class does not offer the interface the operation gives it as.
//
// Two ways to walk:
// - scratch: over a binding of an empty document of its own, into every child whether its element
//   exists or not (reading below a missing element creates it, as in any file), with one item added
//   to every list. This reaches every class a root's content names, and every name they read.
// - present: over a bound file, into the children that exist and every list item, reading each value.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/interfaces.h"
#include "xml/binding.h"
#include "xml/exceptions.h"

namespace vexo::tiss::sweep {

// Accept needs a visitor; this one ignores every visit, so the sweep exercises the dispatch
// without any effect of its own.
class TNullVisitor : public IArquivoTissVisitor {
public:
  void Visit(const std::shared_ptr<IMensagemTiss>&) override {}
  void Visit(const std::shared_ptr<ILoteGuias>&) override {}
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override {}
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override {}
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override {}
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override {}
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override {}
  void Visit(const std::shared_ptr<IMonitoramento>&) override {}
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>&) override {}
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override {}
};

// Declared ahead because TSweep::Run calls SweepInterfaces, which is defined after every
// per-interface function and itself needs the complete TSweep.
class TSweep;
inline void SweepInterfaces(const std::shared_ptr<xml::IXmlBinding>& ABinding, TSweep& s);

// Names a binding's class for failure text and for ClassesVisited.
inline std::string ClassOf(const xml::IXmlBinding& ABinding) {
  auto* binding = dynamic_cast<const xml::TXmlBinding*>(&ABinding);
  // A binding that is not a TXmlBinding shows as "(no binding class)" rather than failing.
  return binding ? binding->ClassName() : "(no binding class)";
}

// Holds the walk's state: a stack of bindings still to sweep with their depths, every binding
// already taken, and the failures found. The per-interface Sweep functions call back into Value,
// Child, List and SimpleList, which decide by mode whether to read a value or queue a binding. A
// TSweep is meant for one Run: FSeen is never cleared, so a second Run from an already seen
// binding sweeps nothing.
class TSweep {
public:
  enum class TMode { Scratch, Present };

  // The mode is fixed for the whole walk.
  explicit TSweep(TMode AMode) : FMode(AMode) {}

  // Walks from AStart until nothing new is handed out.
  void Run(const std::shared_ptr<xml::IXmlBinding>& AStart) {
    // The starting binding is taken at depth 0.
    Enqueue(AStart, 0);
    // The loop ends when no binding is left to sweep, because Enqueue never queues the same
    // binding twice.
    while (!FPending.empty()) {
      // Taking from the back makes FPending a stack, so the walk is depth first: the last child
      // queued by a binding is swept next, before its siblings.
      auto [binding, depth] = FPending.back();
      FPending.pop_back();
      // FCurrent and FDepth must be set before the sweep, because Child and List queue at FDepth +
      // 1 and Fail labels failures with FCurrent's class.
      FCurrent = binding.get();
      FDepth = depth;
      SweepInterfaces(binding, *this);
    }
    // Cleared so that a Fail outside a walk is labelled "?".
    FCurrent = nullptr;
  }

  const std::vector<std::string>& Failures() const { return FFailures; }
  // The binding classes of the bindings walked.
  std::vector<std::string> ClassesVisited() const {
    std::vector<std::string> names;
    // FSeen keeps every binding ever queued, including one refused for depth, and it is ordered by
    // address, so this list does not follow the order of the walk.
    for (const auto& [binding, kept] : FSeen) names.push_back(ClassOf(*binding));
    return names;
  }

  // What an operation raised. Binding errors and failed casts are faults of the classes; the rest
  // (a batch without forms, an index outside an empty list) is what the operation answers there.
  void Caught(const char* AOperation, const std::exception& AError) {
    // own is set only for the library's exceptions, whose class name can prefix the text.
    auto* own = dynamic_cast<const vexo::Exception*>(&AError);
    // Only binding errors and failed casts count as failures; any other exception is dropped as
    // the operation's own answer.
    bool fault = dynamic_cast<const xml::EBindingException*>(&AError) || dynamic_cast<const EInvalidCast*>(&AError);
    // A failure reads, for example, "EInvalidCast: " followed by what().
    if (fault) Fail(AOperation, (own ? own->ClassName() + ": " : std::string()) + AError.what());
  }

  template <class T>
  void Value(const xml::Node<T>& ANode) {
    // In Scratch only the call that produced the handle has run; the value is read only in
    // Present, through ValueOrDefault.
    if (FMode == TMode::Present) (void)ANode.ValueOrDefault();
  }

  template <class I>
  void Child(xml::IXmlBinding&, const std::shared_ptr<I>& AChild) {
    // A null child is recorded against the current class and nothing is queued.
    if (!AChild) return Fail("child", "null");
    // In Present an absent child is skipped, so adapters without a node of their own, such as the
    // dental header or the fees authorisation, are not entered there; Scratch walks them like any
    // child.
    if (FMode == TMode::Scratch || AChild->HasNode()) Enqueue(AChild, FDepth + 1);
  }

  template <class I>
  void List(xml::IXmlBinding&, const TComplexList<I>& AList) {
    // A null list is recorded like a null child.
    if (!AList) return Fail("list", "null");
    if (FMode == TMode::Scratch) {
      // An empty list casts nothing: its new item is cast to I, and raises when it does not offer it.
      std::shared_ptr<I> item = AList->Add();
      // A null item is skipped without a failure.
      if (item) Enqueue(item, FDepth + 1);
      return;
    }
    // Present walks every existing item and adds none.
    for (const auto& item : AList->AsReadOnlyList()) Enqueue(item, FDepth + 1);
  }

  // Items of a simple list hold no bindings, so nothing is ever queued from here.
  void SimpleList(const TSimpleList& AList) {
    // A null simple list is recorded like a null child; in Scratch the list is otherwise only
    // obtained.
    if (!AList) return Fail("simple list", "null");
    if (FMode == TMode::Present)
      for (const auto& item : AList->AsReadOnlyList()) (void)item.ValueOrDefault();
  }

  // Public so that every Sweep function can pass it to Accept.
  TNullVisitor Visitor;

private:
  // Scratch creates the element below each missing one it reads through, so content that nests its
  // own class would hand out a new binding at every level; the pointer check cannot stop that, and
  // this cap ends such a walk with a failure.
  static constexpr int kMaxDepth = 40;

  // Every binding queued, whether from Run, Child or List, passes through here.
  void Enqueue(const std::shared_ptr<xml::IXmlBinding>& ABinding, int ADepth) {
    // FSeen keys on the raw pointer but also holds the shared pointer, so each seen binding stays
    // alive until the TSweep is destroyed and its address cannot be reused by a later binding that
    // would be taken for a duplicate. A binding handed out twice is swept once.
    if (!FSeen.emplace(ABinding.get(), ABinding).second) return;
    // The depth check comes after the insert, so a binding refused for depth is still seen and is
    // not offered again.
    if (ADepth > kMaxDepth) return Fail("walk", "deeper than any schema");
    FPending.emplace_back(ABinding, ADepth);
  }

  // Failures are strings of the form "<class> <operation>: <text>", e.g. "v3_00_00.TMensagemTiss
  // child: null".
  void Fail(const std::string& AOperation, const std::string& AText) {
    FFailures.push_back((FCurrent ? ClassOf(*FCurrent) : std::string("?")) + " " + AOperation + ": " + AText);
  }

  TMode FMode;
  // Each entry pairs a binding still to sweep with the depth it was handed out at.
  std::vector<std::pair<std::shared_ptr<xml::IXmlBinding>, int>> FPending;
  // Owns every binding taken, so the raw-pointer key and FCurrent stay valid for the whole walk.
  std::map<const xml::IXmlBinding*, std::shared_ptr<xml::IXmlBinding>> FSeen;
  std::vector<std::shared_ptr<xml::IXmlBinding>> FKeep;
  std::vector<std::string> FFailures;
  // Set only while Run sweeps a binding, and kept alive by its entry in FSeen.
  const xml::IXmlBinding* FCurrent = nullptr;
  // Depth of the binding being swept; its children are queued one deeper.
  int FDepth = 0;
};

// Runs one operation; what it raises goes to the sweep.
#define VEXO_SWEEP(s, label, statement) \
  do {                                  \
    try {                               \
      statement;                        \
    } catch (const std::exception& e) { \
      (s).Caught(label, e);             \
    }                                   \
  } while (0)

// ---- the operations of each interface, in the order of the model --------------------------------

inline void SweepArquivoTiss(const std::shared_ptr<IArquivoTiss>& b, TSweep& s) {
  // Accept runs with the null visitor, so only a raise from the dispatch counts; Hash is a value
  // handle read only in Present.
  VEXO_SWEEP(s, "IArquivoTiss.Accept", b->Accept(s.Visitor));
  VEXO_SWEEP(s, "IArquivoTiss.Hash", s.Value(b->Hash()));
}

inline void SweepEpilogo(const std::shared_ptr<IEpilogo>& b, TSweep& s) {
  // The epilogue's only operation is its hash.
  VEXO_SWEEP(s, "IEpilogo.Hash", s.Value(b->Hash()));
}

inline void SweepIdentificacaoTransacao(const std::shared_ptr<IIdentificacaoTransacao>& b, TSweep& s) {
  // Four values and no children, so this binding queues nothing further.
  VEXO_SWEEP(s, "IIdentificacaoTransacao.TipoTransacao", s.Value(b->TipoTransacao()));
  VEXO_SWEEP(s, "IIdentificacaoTransacao.SequencialTransacao", s.Value(b->SequencialTransacao()));
  VEXO_SWEEP(s, "IIdentificacaoTransacao.DataRegistroTransacao", s.Value(b->DataRegistroTransacao()));
  VEXO_SWEEP(s, "IIdentificacaoTransacao.HoraRegistroTransacao", s.Value(b->HoraRegistroTransacao()));
}

inline void SweepIdentificacaoPrestador(const std::shared_ptr<IIdentificacaoPrestador>& b, TSweep& s) {
  // Each operation gets its own VEXO_SWEEP, so a class lacking one of them reports that operation
  // alone while the others still run.
  VEXO_SWEEP(s, "IIdentificacaoPrestador.CNPJ", s.Value(b->CNPJ()));
  VEXO_SWEEP(s, "IIdentificacaoPrestador.CPF", s.Value(b->CPF()));
  VEXO_SWEEP(s, "IIdentificacaoPrestador.CodigoPrestadorNaOperadora", s.Value(b->CodigoPrestadorNaOperadora()));
}

inline void SweepIdentificacaoPrestadorOuOperadora(const std::shared_ptr<IIdentificacaoPrestadorOuOperadora>& b,
                                                   TSweep& s) {
  // The child is only queued here; it is swept later, when Run pops it, one level deeper than this
  // binding.
  VEXO_SWEEP(s, "IIdentificacaoPrestadorOuOperadora.IdentificacaoPrestador", s.Child(*b, b->IdentificacaoPrestador()));
  VEXO_SWEEP(s, "IIdentificacaoPrestadorOuOperadora.RegistroANS", s.Value(b->RegistroANS()));
}

inline void SweepCabecalhoMensagemTiss(const std::shared_ptr<ICabecalhoMensagemTiss>& b, TSweep& s) {
  // Run pops from the back, so of these three children Destino is swept first, with all that lies
  // below it, and IdentificacaoTransacao last.
  VEXO_SWEEP(s, "ICabecalhoMensagemTiss.IdentificacaoTransacao", s.Child(*b, b->IdentificacaoTransacao()));
  VEXO_SWEEP(s, "ICabecalhoMensagemTiss.Origem", s.Child(*b, b->Origem()));
  VEXO_SWEEP(s, "ICabecalhoMensagemTiss.Destino", s.Child(*b, b->Destino()));
  VEXO_SWEEP(s, "ICabecalhoMensagemTiss.Versao", s.Value(b->Versao()));
}

inline void SweepOperadoraParaPrestador(const std::shared_ptr<IOperadoraParaPrestador>& b, TSweep& s) {}

inline void SweepPrestadorParaOperadora(const std::shared_ptr<IPrestadorParaOperadora>& b, TSweep& s) {
  // In Present a message without a batch element stops here; in Scratch the batch is queued
  // whatever the document holds.
  VEXO_SWEEP(s, "IPrestadorParaOperadora.LoteGuias", s.Child(*b, b->LoteGuias()));
}

inline void SweepMensagemTiss(const std::shared_ptr<IMensagemTiss>& b, TSweep& s) {
  // Both directions are queued in Scratch whatever the document holds, which is how the scratch
  // walk reaches the classes of each.
  VEXO_SWEEP(s, "IMensagemTiss.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IMensagemTiss.OperadoraParaPrestador", s.Child(*b, b->OperadoraParaPrestador()));
  VEXO_SWEEP(s, "IMensagemTiss.PrestadorParaOperadora", s.Child(*b, b->PrestadorParaOperadora()));
  VEXO_SWEEP(s, "IMensagemTiss.Epilogo", s.Child(*b, b->Epilogo()));
}

inline void SweepGuiasTiss(const std::shared_ptr<IGuiasTiss>& b, TSweep& s) {
  // In Scratch each list gets one new item, so the walk reaches one form of each of the five
  // kinds; the cast of that item to its form interface is where a form class of the wrong kind
  // shows, as a failed cast.
  VEXO_SWEEP(s, "IGuiasTiss.GuiasConsulta", s.List(*b, b->GuiasConsulta()));
  VEXO_SWEEP(s, "IGuiasTiss.GuiasSpSadt", s.List(*b, b->GuiasSpSadt()));
  VEXO_SWEEP(s, "IGuiasTiss.GuiasResumoInternacao", s.List(*b, b->GuiasResumoInternacao()));
  VEXO_SWEEP(s, "IGuiasTiss.GuiasHonorarios", s.List(*b, b->GuiasHonorarios()));
  VEXO_SWEEP(s, "IGuiasTiss.GuiasOdonto", s.List(*b, b->GuiasOdonto()));
}

inline void SweepLoteGuias(const std::shared_ptr<ILoteGuias>& b, TSweep& s) {
  // The null visitor does not check which visit the batch dispatches to; only a raise from Accept
  // is recorded.
  VEXO_SWEEP(s, "ILoteGuias.Accept", b->Accept(s.Visitor));
  VEXO_SWEEP(s, "ILoteGuias.NumeroLote", s.Value(b->NumeroLote()));
  // TipoGuia, Guias, QtdGuias and ValorTotal return computed results rather than handles, so they
  // are called only for what they raise.
  VEXO_SWEEP(s, "ILoteGuias.TipoGuia", (void)b->TipoGuia());
  VEXO_SWEEP(s, "ILoteGuias.GuiasTiss", s.Child(*b, b->GuiasTiss()));
  // A batch without forms may raise from these calls; Caught drops that unless it is a binding
  // error or a failed cast.
  VEXO_SWEEP(s, "ILoteGuias.Guias", (void)b->Guias());
  VEXO_SWEEP(s, "ILoteGuias.QtdGuias", (void)b->QtdGuias());
  // Position 1, 1 is one fixed probe. In Scratch the forms are added only later, when the queued
  // GuiasTiss is swept, so here the batch is still empty and an out-of-range answer is expected.
  VEXO_SWEEP(s, "ILoteGuias.GuiaTissByPosition", (void)b->GuiaTissByPosition(1, 1));
  VEXO_SWEEP(s, "ILoteGuias.ValorTotal", (void)b->ValorTotal());
}

// The shared number reads as NumeroGuia does; none for an empty one.
inline void ExpectSharedNumberIsTheNumber(IGuiaTiss& b) {
  // The shared string must read as NumeroGuia, e.g. "O-1" both ways, and is null when the number
  // is empty.
  const std::shared_ptr<const std::string> shared = b.NumeroGuiaCompartilhado();
  EXPECT_EQ(shared ? *shared : std::string(), b.NumeroGuia());
  // A non-null but empty shared string fails here; these expectations are recorded by gtest
  // directly rather than through Fail.
  EXPECT_TRUE(!shared || !shared->empty());
}

inline void SweepGuiaTiss(const std::shared_ptr<IGuiaTiss>& b, TSweep& s) {
  // Every form kind reaches this as well as its own Sweep function, since SweepInterfaces does not
  // stop at the first interface that matches.
  VEXO_SWEEP(s, "IGuiaTiss.Accept", b->Accept(s.Visitor));
  VEXO_SWEEP(s, "IGuiaTiss.TipoGuia", (void)b->TipoGuia());
  VEXO_SWEEP(s, "IGuiaTiss.NumeroGuia", (void)b->NumeroGuia());
  // The comparison runs inside VEXO_SWEEP, so a raise from either call is still sorted by Caught.
  VEXO_SWEEP(s, "IGuiaTiss.NumeroGuiaCompartilhado", ExpectSharedNumberIsTheNumber(*b));
  VEXO_SWEEP(s, "IGuiaTiss.ValorTotalGuia", (void)b->ValorTotalGuia());
}

inline void SweepProcedimentosExecutados(const std::shared_ptr<IProcedimentosExecutados>& b, TSweep& s) {
  // The list is swept first; in Scratch it has just had one procedure added when
  // GetProcedimento(0), Count and the total run.
  VEXO_SWEEP(s, "IProcedimentosExecutados.Procedimentos", s.List(*b, b->Procedimentos()));
  // Index 0 on an empty list may raise; Caught drops that unless it is a binding error or a failed
  // cast.
  VEXO_SWEEP(s, "IProcedimentosExecutados.GetProcedimento", (void)b->GetProcedimento(0));
  VEXO_SWEEP(s, "IProcedimentosExecutados.Count", (void)b->Count());
  VEXO_SWEEP(s, "IProcedimentosExecutados.TotalProcedimentos", (void)b->TotalProcedimentos());
}

inline void SweepOutrasDespesas(const std::shared_ptr<IOutrasDespesas>& b, TSweep& s) {
  // Same pattern as the procedures: the list first, then the index probe and the computed figures.
  VEXO_SWEEP(s, "IOutrasDespesas.Despesas", s.List(*b, b->Despesas()));
  VEXO_SWEEP(s, "IOutrasDespesas.GetDespesa", (void)b->GetDespesa(0));
  VEXO_SWEEP(s, "IOutrasDespesas.Count", (void)b->Count());
  // The per-kind totals are computed results, not handles, so they are called only for what they
  // raise.
  VEXO_SWEEP(s, "IOutrasDespesas.TotalDiarias", (void)b->TotalDiarias());
  VEXO_SWEEP(s, "IOutrasDespesas.TotalTaxasAlugueis", (void)b->TotalTaxasAlugueis());
  VEXO_SWEEP(s, "IOutrasDespesas.TotalMateriais", (void)b->TotalMateriais());
  VEXO_SWEEP(s, "IOutrasDespesas.TotalMedicamentos", (void)b->TotalMedicamentos());
  VEXO_SWEEP(s, "IOutrasDespesas.TotalOPME", (void)b->TotalOPME());
  VEXO_SWEEP(s, "IOutrasDespesas.TotalGasesMedicinais", (void)b->TotalGasesMedicinais());
}

inline void SweepGuiaCabecalho(const std::shared_ptr<IGuiaCabecalho>& b, TSweep& s) {
  // A header adapter, such as the dental one, answers these from flat elements of the form instead
  // of a header element.
  VEXO_SWEEP(s, "IGuiaCabecalho.RegistroAns", s.Value(b->RegistroAns()));
  VEXO_SWEEP(s, "IGuiaCabecalho.NumeroGuiaPrestador", s.Value(b->NumeroGuiaPrestador()));
}

inline void SweepGuiaCabecalhoSpSadt(const std::shared_ptr<IGuiaCabecalhoSpSadt>& b, TSweep& s) {
  // Swept in addition to SweepGuiaCabecalho when the header binding offers both interfaces.
  VEXO_SWEEP(s, "IGuiaCabecalhoSpSadt.GuiaPrincipal", s.Value(b->GuiaPrincipal()));
}

inline void SweepDadosAutorizacao(const std::shared_ptr<IDadosAutorizacao>& b, TSweep& s) {
  // For the fees and dental forms these come from an adapter without a node, which only Scratch
  // walks.
  VEXO_SWEEP(s, "IDadosAutorizacao.NumeroGuiaOperadora", s.Value(b->NumeroGuiaOperadora()));
  VEXO_SWEEP(s, "IDadosAutorizacao.DataAutorizacao", s.Value(b->DataAutorizacao()));
  VEXO_SWEEP(s, "IDadosAutorizacao.Senha", s.Value(b->Senha()));
  VEXO_SWEEP(s, "IDadosAutorizacao.DataValidadeSenha", s.Value(b->DataValidadeSenha()));
}

inline void SweepDadosBeneficiario(const std::shared_ptr<IDadosBeneficiario>& b, TSweep& s) {
  // The fees beneficiary is also an adapter without a node, so in Present these values are read
  // only for forms with a beneficiary element of their own.
  VEXO_SWEEP(s, "IDadosBeneficiario.NumeroCarteira", s.Value(b->NumeroCarteira()));
  VEXO_SWEEP(s, "IDadosBeneficiario.AtendimentoRN", s.Value(b->AtendimentoRN()));
  VEXO_SWEEP(s, "IDadosBeneficiario.NomeBeneficiario", s.Value(b->NomeBeneficiario()));
  VEXO_SWEEP(s, "IDadosBeneficiario.NumeroCNS", s.Value(b->NumeroCNS()));
}

inline void SweepDadosBeneficiarioOdonto(const std::shared_ptr<IDadosBeneficiarioOdonto>& b, TSweep& s) {
  // Swept on top of SweepDadosBeneficiario when the dental beneficiary offers both interfaces.
  VEXO_SWEEP(s, "IDadosBeneficiarioOdonto.Plano", s.Value(b->Plano()));
  VEXO_SWEEP(s, "IDadosBeneficiarioOdonto.NomeEmpresa", s.Value(b->NomeEmpresa()));
  VEXO_SWEEP(s, "IDadosBeneficiarioOdonto.NumeroTelefone", s.Value(b->NumeroTelefone()));
  VEXO_SWEEP(s, "IDadosBeneficiarioOdonto.NomeTitular", s.Value(b->NomeTitular()));
}

inline void SweepContratadoDados(const std::shared_ptr<IContratadoDados>& b, TSweep& s) {
  // Four identification values and no children; the same contractor block is handed out by the
  // consulta form and by the SP-SADT requester.
  VEXO_SWEEP(s, "IContratadoDados.CodigoPrestadorNaOperadora", s.Value(b->CodigoPrestadorNaOperadora()));
  VEXO_SWEEP(s, "IContratadoDados.Cpf", s.Value(b->Cpf()));
  VEXO_SWEEP(s, "IContratadoDados.Cnpj", s.Value(b->Cnpj()));
  VEXO_SWEEP(s, "IContratadoDados.Nome", s.Value(b->Nome()));
}

inline void SweepContratadoExecutante(const std::shared_ptr<IContratadoExecutante>& b, TSweep& s) {
  // Only CNES is swept here; if the binding also offers IContratadoDados, its identification
  // values are swept by that function as well.
  VEXO_SWEEP(s, "IContratadoExecutante.CNES", s.Value(b->CNES()));
}

inline void SweepContratadoExecutanteHonorarios(const std::shared_ptr<IContratadoExecutanteHonorarios>& b, TSweep& s) {
  // A binding offering both this interface and IContratadoDados has code and name swept once under
  // each interface.
  VEXO_SWEEP(s, "IContratadoExecutanteHonorarios.CodigoPrestadorNaOperadora", s.Value(b->CodigoPrestadorNaOperadora()));
  VEXO_SWEEP(s, "IContratadoExecutanteHonorarios.Nome", s.Value(b->Nome()));
  VEXO_SWEEP(s, "IContratadoExecutanteHonorarios.CNES", s.Value(b->CNES()));
}

inline void SweepProfissionalDados(const std::shared_ptr<IProfissionalDados>& b, TSweep& s) {
  // Five values and no children; the consulta fixture, for example, must read CBOS 225125.
  VEXO_SWEEP(s, "IProfissionalDados.Nome", s.Value(b->Nome()));
  VEXO_SWEEP(s, "IProfissionalDados.Conselho", s.Value(b->Conselho()));
  VEXO_SWEEP(s, "IProfissionalDados.NumeroConselho", s.Value(b->NumeroConselho()));
  VEXO_SWEEP(s, "IProfissionalDados.UF", s.Value(b->UF()));
  VEXO_SWEEP(s, "IProfissionalDados.CBOS", s.Value(b->CBOS()));
}

inline void SweepDadosAtendimento(const std::shared_ptr<IDadosAtendimento>& b, TSweep& s) {
  // A binding offering both this interface and IDadosAtendimentoConsulta has TipoConsulta,
  // RegimeAtendimento and SaudeOcupacional swept under each.
  VEXO_SWEEP(s, "IDadosAtendimento.TipoAtendimento", s.Value(b->TipoAtendimento()));
  VEXO_SWEEP(s, "IDadosAtendimento.IndicacaoAcidente", s.Value(b->IndicacaoAcidente()));
  VEXO_SWEEP(s, "IDadosAtendimento.TipoConsulta", s.Value(b->TipoConsulta()));
  VEXO_SWEEP(s, "IDadosAtendimento.MotivoEncerramento", s.Value(b->MotivoEncerramento()));
  VEXO_SWEEP(s, "IDadosAtendimento.RegimeAtendimento", s.Value(b->RegimeAtendimento()));
  VEXO_SWEEP(s, "IDadosAtendimento.SaudeOcupacional", s.Value(b->SaudeOcupacional()));
}

inline void SweepProcedimentoConsulta(const std::shared_ptr<IProcedimentoConsulta>& b, TSweep& s) {
  // The consulta total comes from this value when the form has one procedure, as guias_test shows
  // with 150.00.
  VEXO_SWEEP(s, "IProcedimentoConsulta.CodigoTabela", s.Value(b->CodigoTabela()));
  VEXO_SWEEP(s, "IProcedimentoConsulta.CodigoProcedimento", s.Value(b->CodigoProcedimento()));
  VEXO_SWEEP(s, "IProcedimentoConsulta.ValorProcedimento", s.Value(b->ValorProcedimento()));
}

inline void SweepDadosAtendimentoConsulta(const std::shared_ptr<IDadosAtendimentoConsulta>& b, TSweep& s) {
  // Five values, then the procedure block as the only child, queued last.
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.CoberturaEspecial", s.Value(b->CoberturaEspecial()));
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.RegimeAtendimento", s.Value(b->RegimeAtendimento()));
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.SaudeOcupacional", s.Value(b->SaudeOcupacional()));
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.DataAtendimento", s.Value(b->DataAtendimento()));
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.TipoConsulta", s.Value(b->TipoConsulta()));
  VEXO_SWEEP(s, "IDadosAtendimentoConsulta.Procedimento", s.Child(*b, b->Procedimento()));
}

inline void SweepDadosSolicitante(const std::shared_ptr<IDadosSolicitante>& b, TSweep& s) {
  // Reading through a requester block that holds text creates these children only implicitly, so
  // in Scratch such reads change the scratch document's tree only.
  VEXO_SWEEP(s, "IDadosSolicitante.ContratadoSolicitante", s.Child(*b, b->ContratadoSolicitante()));
  VEXO_SWEEP(s, "IDadosSolicitante.ProfissionalSolicitante", s.Child(*b, b->ProfissionalSolicitante()));
}

inline void SweepDadosSolicitacao(const std::shared_ptr<IDadosSolicitacao>& b, TSweep& s) {
  // Three values and no children.
  VEXO_SWEEP(s, "IDadosSolicitacao.DataSolicitacao", s.Value(b->DataSolicitacao()));
  VEXO_SWEEP(s, "IDadosSolicitacao.CaraterAtendimento", s.Value(b->CaraterAtendimento()));
  VEXO_SWEEP(s, "IDadosSolicitacao.IndicacaoClinica", s.Value(b->IndicacaoClinica()));
}

inline void SweepDadosExecutante(const std::shared_ptr<IDadosExecutante>& b, TSweep& s) {
  // One child and one value; the child is the executor's contractor block.
  VEXO_SWEEP(s, "IDadosExecutante.ContratadoExecutante", s.Child(*b, b->ContratadoExecutante()));
  VEXO_SWEEP(s, "IDadosExecutante.CNES", s.Value(b->CNES()));
}

inline void SweepDeclaracao(const std::shared_ptr<IDeclaracao>& b, TSweep& s) {
  // Declarations are list items of IDadosInternacao; in Scratch this runs on the one item added
  // there.
  VEXO_SWEEP(s, "IDeclaracao.DeclaracaoNascido", s.Value(b->DeclaracaoNascido()));
  VEXO_SWEEP(s, "IDeclaracao.DiagnosticoObito", s.Value(b->DiagnosticoObito()));
  VEXO_SWEEP(s, "IDeclaracao.DeclaracaoObito", s.Value(b->DeclaracaoObito()));
  VEXO_SWEEP(s, "IDeclaracao.IndicadorDORN", s.Value(b->IndicadorDORN()));
}

inline void SweepDadosInternacao(const std::shared_ptr<IDadosInternacao>& b, TSweep& s) {
  // Eight values, then the declarations list last, so in Scratch its new item is queued after
  // everything this function reads.
  VEXO_SWEEP(s, "IDadosInternacao.CaraterAtendimento", s.Value(b->CaraterAtendimento()));
  VEXO_SWEEP(s, "IDadosInternacao.TipoFaturamento", s.Value(b->TipoFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacao.DataInicioFaturamento", s.Value(b->DataInicioFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacao.HoraInicioFaturamento", s.Value(b->HoraInicioFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacao.DataFinalFaturamento", s.Value(b->DataFinalFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacao.HoraFinalFaturamento", s.Value(b->HoraFinalFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacao.TipoInternacao", s.Value(b->TipoInternacao()));
  VEXO_SWEEP(s, "IDadosInternacao.RegimeInternacao", s.Value(b->RegimeInternacao()));
  VEXO_SWEEP(s, "IDadosInternacao.Declaracoes", s.List(*b, b->Declaracoes()));
}

inline void SweepDadosInternacaoHonorarios(const std::shared_ptr<IDadosInternacaoHonorarios>& b, TSweep& s) {
  // The fees form's internment block: start and end dates and the character of care, with no list.
  VEXO_SWEEP(s, "IDadosInternacaoHonorarios.DataInicioFaturamento", s.Value(b->DataInicioFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacaoHonorarios.DataFimFaturamento", s.Value(b->DataFimFaturamento()));
  VEXO_SWEEP(s, "IDadosInternacaoHonorarios.CaraterAtendimento", s.Value(b->CaraterAtendimento()));
}

inline void SweepDadosSaidaInternacao(const std::shared_ptr<IDadosSaidaInternacao>& b, TSweep& s) {
  // Diagnostics are a simple list: in Present each item's value is read, in Scratch the list is
  // only obtained.
  VEXO_SWEEP(s, "IDadosSaidaInternacao.Diagnosticos", s.SimpleList(b->Diagnosticos()));
  VEXO_SWEEP(s, "IDadosSaidaInternacao.IndicadorAcidente", s.Value(b->IndicadorAcidente()));
  VEXO_SWEEP(s, "IDadosSaidaInternacao.MotivoEncerramento", s.Value(b->MotivoEncerramento()));
}

inline void SweepProcedimentoIdentificacao(const std::shared_ptr<IProcedimentoIdentificacao>& b, TSweep& s) {
  // Reached as the child IProcedimento.Procedimento of a procedure item.
  VEXO_SWEEP(s, "IProcedimentoIdentificacao.CodigoTabela", s.Value(b->CodigoTabela()));
  VEXO_SWEEP(s, "IProcedimentoIdentificacao.CodigoProcedimento", s.Value(b->CodigoProcedimento()));
  VEXO_SWEEP(s, "IProcedimentoIdentificacao.DescricaoProcedimento", s.Value(b->DescricaoProcedimento()));
}

inline void SweepEquipeProfissionalCodigo(const std::shared_ptr<IEquipeProfissionalCodigo>& b, TSweep& s) {
  // Reached as the child IEquipe.CodigoProfissional of a team member.
  VEXO_SWEEP(s, "IEquipeProfissionalCodigo.CodigoPrestadorNaOperadora", s.Value(b->CodigoPrestadorNaOperadora()));
  VEXO_SWEEP(s, "IEquipeProfissionalCodigo.CpfContratado", s.Value(b->CpfContratado()));
}

inline void SweepEquipe(const std::shared_ptr<IEquipe>& b, TSweep& s) {
  // A team member is a list item of IProcedimento.Equipe, and its professional code is its only
  // child.
  VEXO_SWEEP(s, "IEquipe.GrauParticipacao", s.Value(b->GrauParticipacao()));
  VEXO_SWEEP(s, "IEquipe.CodigoProfissional", s.Child(*b, b->CodigoProfissional()));
  VEXO_SWEEP(s, "IEquipe.NomeProfissional", s.Value(b->NomeProfissional()));
  VEXO_SWEEP(s, "IEquipe.Conselho", s.Value(b->Conselho()));
  VEXO_SWEEP(s, "IEquipe.NumeroConselho", s.Value(b->NumeroConselho()));
  VEXO_SWEEP(s, "IEquipe.UF", s.Value(b->UF()));
  VEXO_SWEEP(s, "IEquipe.CBOS", s.Value(b->CBOS()));
}

inline void SweepProcedimento(const std::shared_ptr<IProcedimento>& b, TSweep& s) {
  // In Scratch each level of nesting adds one item: one procedure in the holder's list, then one
  // team member in its Equipe, depth rising by one at each step.
  VEXO_SWEEP(s, "IProcedimento.SequencialItem", s.Value(b->SequencialItem()));
  VEXO_SWEEP(s, "IProcedimento.DataExecucao", s.Value(b->DataExecucao()));
  VEXO_SWEEP(s, "IProcedimento.HoraInicial", s.Value(b->HoraInicial()));
  VEXO_SWEEP(s, "IProcedimento.HoraFinal", s.Value(b->HoraFinal()));
  VEXO_SWEEP(s, "IProcedimento.Procedimento", s.Child(*b, b->Procedimento()));
  VEXO_SWEEP(s, "IProcedimento.QuantidadeExecutada", s.Value(b->QuantidadeExecutada()));
  VEXO_SWEEP(s, "IProcedimento.ViaAcesso", s.Value(b->ViaAcesso()));
  VEXO_SWEEP(s, "IProcedimento.TecnicaUtilizada", s.Value(b->TecnicaUtilizada()));
  VEXO_SWEEP(s, "IProcedimento.ReducaoAcrescimo", s.Value(b->ReducaoAcrescimo()));
  VEXO_SWEEP(s, "IProcedimento.ValorUnitario", s.Value(b->ValorUnitario()));
  VEXO_SWEEP(s, "IProcedimento.ValorTotal", s.Value(b->ValorTotal()));
  // Equipe is queued last, so in Scratch its new member is among the first bindings swept after
  // this procedure.
  VEXO_SWEEP(s, "IProcedimento.Equipe", s.List(*b, b->Equipe()));
}

inline void SweepDespesaExecutada(const std::shared_ptr<IDespesaExecutada>& b, TSweep& s) {
  // Reached as the child IDespesa.DespesaExecutada; fourteen values and no children.
  VEXO_SWEEP(s, "IDespesaExecutada.DataExecucao", s.Value(b->DataExecucao()));
  VEXO_SWEEP(s, "IDespesaExecutada.HoraInicial", s.Value(b->HoraInicial()));
  VEXO_SWEEP(s, "IDespesaExecutada.HoraFinal", s.Value(b->HoraFinal()));
  VEXO_SWEEP(s, "IDespesaExecutada.CodigoTabela", s.Value(b->CodigoTabela()));
  VEXO_SWEEP(s, "IDespesaExecutada.CodigoProcedimento", s.Value(b->CodigoProcedimento()));
  VEXO_SWEEP(s, "IDespesaExecutada.QuantidadeExecutada", s.Value(b->QuantidadeExecutada()));
  VEXO_SWEEP(s, "IDespesaExecutada.UnidadeMedida", s.Value(b->UnidadeMedida()));
  VEXO_SWEEP(s, "IDespesaExecutada.ReducaoAcrescimo", s.Value(b->ReducaoAcrescimo()));
  VEXO_SWEEP(s, "IDespesaExecutada.ValorUnitario", s.Value(b->ValorUnitario()));
  VEXO_SWEEP(s, "IDespesaExecutada.ValorTotal", s.Value(b->ValorTotal()));
  VEXO_SWEEP(s, "IDespesaExecutada.DescricaoProcedimento", s.Value(b->DescricaoProcedimento()));
  VEXO_SWEEP(s, "IDespesaExecutada.RegistroANVISA", s.Value(b->RegistroANVISA()));
  VEXO_SWEEP(s, "IDespesaExecutada.CodigoReferenciaFabricante", s.Value(b->CodigoReferenciaFabricante()));
  VEXO_SWEEP(s, "IDespesaExecutada.AutorizacaoFuncionamento", s.Value(b->AutorizacaoFuncionamento()));
}

inline void SweepDespesa(const std::shared_ptr<IDespesa>& b, TSweep& s) {
  // An expense item of IOutrasDespesas.Despesas, with the executed expense as its only child.
  VEXO_SWEEP(s, "IDespesa.SequencialItem", s.Value(b->SequencialItem()));
  VEXO_SWEEP(s, "IDespesa.CodigoDespesa", s.Value(b->CodigoDespesa()));
  VEXO_SWEEP(s, "IDespesa.DespesaExecutada", s.Child(*b, b->DespesaExecutada()));
  VEXO_SWEEP(s, "IDespesa.ItemVinculado", s.Value(b->ItemVinculado()));
}

inline void SweepValorTotal(const std::shared_ptr<IValorTotal>& b, TSweep& s) {
  // Eight values of the totals block; like every value, they are read only in Present.
  VEXO_SWEEP(s, "IValorTotal.ValorProcedimentos", s.Value(b->ValorProcedimentos()));
  VEXO_SWEEP(s, "IValorTotal.ValorDiarias", s.Value(b->ValorDiarias()));
  VEXO_SWEEP(s, "IValorTotal.ValorTaxasAlugueis", s.Value(b->ValorTaxasAlugueis()));
  VEXO_SWEEP(s, "IValorTotal.ValorMateriais", s.Value(b->ValorMateriais()));
  VEXO_SWEEP(s, "IValorTotal.ValorMedicamentos", s.Value(b->ValorMedicamentos()));
  VEXO_SWEEP(s, "IValorTotal.ValorOPME", s.Value(b->ValorOPME()));
  VEXO_SWEEP(s, "IValorTotal.ValorGasesMedicinais", s.Value(b->ValorGasesMedicinais()));
  VEXO_SWEEP(s, "IValorTotal.ValorTotalGeral", s.Value(b->ValorTotalGeral()));
}

inline void SweepDadosProfissionaisResponsaveis(const std::shared_ptr<IDadosProfissionaisResponsaveis>& b, TSweep& s) {
  // Thirteen values and no children, for the requesting professional and two executing
  // professionals.
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.NomeProfissionalSolicitante",
             s.Value(b->NomeProfissionalSolicitante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CroSolicitante", s.Value(b->CroSolicitante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.UfSolicitante", s.Value(b->UfSolicitante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CbosSolicitante", s.Value(b->CbosSolicitante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CodigoProfissionalExecutante",
             s.Value(b->CodigoProfissionalExecutante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.NomeProfissionalExecutante", s.Value(b->NomeProfissionalExecutante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CroExecutante", s.Value(b->CroExecutante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.UfExecutante", s.Value(b->UfExecutante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CnesExecutante", s.Value(b->CnesExecutante()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.NomeProfissionalExecutante2",
             s.Value(b->NomeProfissionalExecutante2()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CroExecutante2", s.Value(b->CroExecutante2()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.UfExecutante2", s.Value(b->UfExecutante2()));
  VEXO_SWEEP(s, "IDadosProfissionaisResponsaveis.CbosExecutante2", s.Value(b->CbosExecutante2()));
}

inline void SweepDenteRegiao(const std::shared_ptr<IDenteRegiao>& b, TSweep& s) {
  // Reached from both the dental procedure and the monitoring procedure.
  VEXO_SWEEP(s, "IDenteRegiao.CodigoDente", s.Value(b->CodigoDente()));
  VEXO_SWEEP(s, "IDenteRegiao.CodigoRegiao", s.Value(b->CodigoRegiao()));
}

inline void SweepProcedimentoOdonto(const std::shared_ptr<IProcedimentoOdonto>& b, TSweep& s) {
  // Two children, the requested procedure and the tooth region, and eight values; ValorFanquia is
  // swept under the name it has.
  VEXO_SWEEP(s, "IProcedimentoOdonto.SequencialItem", s.Value(b->SequencialItem()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.ProcedimentoSolicitado", s.Child(*b, b->ProcedimentoSolicitado()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.DenteRegiao", s.Child(*b, b->DenteRegiao()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.DenteFace", s.Value(b->DenteFace()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.QuantidadeProcedimento", s.Value(b->QuantidadeProcedimento()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.QuantidadeUS", s.Value(b->QuantidadeUS()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.ValorProcedimento", s.Value(b->ValorProcedimento()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.ValorFanquia", s.Value(b->ValorFanquia()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.Autorizado", s.Value(b->Autorizado()));
  VEXO_SWEEP(s, "IProcedimentoOdonto.DataRealizacao", s.Value(b->DataRealizacao()));
}

inline void SweepSituacaoClinicaDente(const std::shared_ptr<ISituacaoClinicaDente>& b, TSweep& s) {
  // A list item of ISituacaoInicialOdonto.SituacaoClinicaDentes.
  VEXO_SWEEP(s, "ISituacaoClinicaDente.ElementoDentario", s.Value(b->ElementoDentario()));
  VEXO_SWEEP(s, "ISituacaoClinicaDente.CondicaoClinica", s.Value(b->CondicaoClinica()));
}

inline void SweepSituacaoInicialOdonto(const std::shared_ptr<ISituacaoInicialOdonto>& b, TSweep& s) {
  // The list item is queued between the values, yet it is swept only after this function returns,
  // when Run pops it.
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.NumeroGuiaAnexo", s.Value(b->NumeroGuiaAnexo()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.NumeroGuiaReferenciada", s.Value(b->NumeroGuiaReferenciada()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.NumeroGuiaOperadora", s.Value(b->NumeroGuiaOperadora()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.SituacaoClinicaDentes", s.List(*b, b->SituacaoClinicaDentes()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.DoencaoPeriodontal", s.Value(b->DoencaoPeriodontal()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.AlteracaoTecidoMole", s.Value(b->AlteracaoTecidoMole()));
  VEXO_SWEEP(s, "ISituacaoInicialOdonto.Observacao", s.Value(b->Observacao()));
}

inline void SweepGuiaConsulta(const std::shared_ptr<IGuiaConsulta>& b, TSweep& s) {
  // SweepInterfaces tests IGuiaTiss before IGuiaConsulta, so the form's number and total have
  // already been swept when these run.
  VEXO_SWEEP(s, "IGuiaConsulta.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IGuiaConsulta.NumeroGuiaOperadora", s.Value(b->NumeroGuiaOperadora()));
  VEXO_SWEEP(s, "IGuiaConsulta.DadosBeneficiario", s.Child(*b, b->DadosBeneficiario()));
  VEXO_SWEEP(s, "IGuiaConsulta.ContratadoExecutante", s.Child(*b, b->ContratadoExecutante()));
  VEXO_SWEEP(s, "IGuiaConsulta.ProfissionalExecutante", s.Child(*b, b->ProfissionalExecutante()));
  VEXO_SWEEP(s, "IGuiaConsulta.IndicacaoAcidente", s.Value(b->IndicacaoAcidente()));
  VEXO_SWEEP(s, "IGuiaConsulta.DadosAtendimento", s.Child(*b, b->DadosAtendimento()));
  VEXO_SWEEP(s, "IGuiaConsulta.Observacao", s.Value(b->Observacao()));
}

inline void SweepGuiaSpSadt(const std::shared_ptr<IGuiaSpSadt>& b, TSweep& s) {
  // Here ProcedimentosExecutados is a child block, while in the dental form the same name is a
  // list whose elements are each one procedure.
  VEXO_SWEEP(s, "IGuiaSpSadt.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosAutorizacao", s.Child(*b, b->DadosAutorizacao()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosBeneficiario", s.Child(*b, b->DadosBeneficiario()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosSolicitante", s.Child(*b, b->DadosSolicitante()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosSolicitacao", s.Child(*b, b->DadosSolicitacao()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosExecutante", s.Child(*b, b->DadosExecutante()));
  VEXO_SWEEP(s, "IGuiaSpSadt.DadosAtendimento", s.Child(*b, b->DadosAtendimento()));
  VEXO_SWEEP(s, "IGuiaSpSadt.ProcedimentosExecutados", s.Child(*b, b->ProcedimentosExecutados()));
  VEXO_SWEEP(s, "IGuiaSpSadt.OutrasDespesas", s.Child(*b, b->OutrasDespesas()));
  VEXO_SWEEP(s, "IGuiaSpSadt.Observacao", s.Value(b->Observacao()));
  VEXO_SWEEP(s, "IGuiaSpSadt.ValorTotal", s.Child(*b, b->ValorTotal()));
}

inline void SweepGuiaResumoInternacao(const std::shared_ptr<IGuiaResumoInternacao>& b, TSweep& s) {
  // Nine children and two values; like the other forms, the shared form operations ran first in
  // SweepGuiaTiss.
  VEXO_SWEEP(s, "IGuiaResumoInternacao.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.NumeroGuiaSolicitacaoInternacao", s.Value(b->NumeroGuiaSolicitacaoInternacao()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.DadosAutorizacao", s.Child(*b, b->DadosAutorizacao()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.DadosBeneficiario", s.Child(*b, b->DadosBeneficiario()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.DadosExecutante", s.Child(*b, b->DadosExecutante()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.DadosInternacao", s.Child(*b, b->DadosInternacao()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.DadosSaidaInternacao", s.Child(*b, b->DadosSaidaInternacao()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.ProcedimentosExecutados", s.Child(*b, b->ProcedimentosExecutados()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.OutrasDespesas", s.Child(*b, b->OutrasDespesas()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.ValorTotal", s.Child(*b, b->ValorTotal()));
  VEXO_SWEEP(s, "IGuiaResumoInternacao.Observacao", s.Value(b->Observacao()));
}

inline void SweepGuiaHonorarios(const std::shared_ptr<IGuiaHonorarios>& b, TSweep& s) {
  // DadosAutorizacao and DadosBeneficiario are adapters without a node, so only Scratch walks
  // them.
  VEXO_SWEEP(s, "IGuiaHonorarios.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IGuiaHonorarios.DataEmissaoGuia", s.Value(b->DataEmissaoGuia()));
  VEXO_SWEEP(s, "IGuiaHonorarios.GuiaSolicitacaoInternacao", s.Value(b->GuiaSolicitacaoInternacao()));
  VEXO_SWEEP(s, "IGuiaHonorarios.DadosAutorizacao", s.Child(*b, b->DadosAutorizacao()));
  VEXO_SWEEP(s, "IGuiaHonorarios.DadosBeneficiario", s.Child(*b, b->DadosBeneficiario()));
  VEXO_SWEEP(s, "IGuiaHonorarios.LocalContratado", s.Child(*b, b->LocalContratado()));
  VEXO_SWEEP(s, "IGuiaHonorarios.ContratadoExecutante", s.Child(*b, b->ContratadoExecutante()));
  VEXO_SWEEP(s, "IGuiaHonorarios.DadosInternacao", s.Child(*b, b->DadosInternacao()));
  VEXO_SWEEP(s, "IGuiaHonorarios.ProcedimentosRealizados", s.Child(*b, b->ProcedimentosRealizados()));
  VEXO_SWEEP(s, "IGuiaHonorarios.Observacao", s.Value(b->Observacao()));
  VEXO_SWEEP(s, "IGuiaHonorarios.ValorTotalHonorarios", s.Value(b->ValorTotalHonorarios()));
}

inline void SweepGuiaOdonto(const std::shared_ptr<IGuiaOdonto>& b, TSweep& s) {
  // The header and the authorisation are adapters without a node, and ProcedimentosExecutados is a
  // list, not a holder block.
  VEXO_SWEEP(s, "IGuiaOdonto.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IGuiaOdonto.NumeroGuiaPrincipal", s.Value(b->NumeroGuiaPrincipal()));
  VEXO_SWEEP(s, "IGuiaOdonto.DadosAutorizacao", s.Child(*b, b->DadosAutorizacao()));
  VEXO_SWEEP(s, "IGuiaOdonto.DadosBeneficiario", s.Child(*b, b->DadosBeneficiario()));
  VEXO_SWEEP(s, "IGuiaOdonto.ProfissionaisResponsaveis", s.Child(*b, b->ProfissionaisResponsaveis()));
  // In Scratch this adds one procedimentosExecutados element directly under the dental form.
  VEXO_SWEEP(s, "IGuiaOdonto.ProcedimentosExecutados", s.List(*b, b->ProcedimentosExecutados()));
  VEXO_SWEEP(s, "IGuiaOdonto.DataTerminoTratamento", s.Value(b->DataTerminoTratamento()));
  VEXO_SWEEP(s, "IGuiaOdonto.TipoAtendimento", s.Value(b->TipoAtendimento()));
  VEXO_SWEEP(s, "IGuiaOdonto.TipoFaturamento", s.Value(b->TipoFaturamento()));
  VEXO_SWEEP(s, "IGuiaOdonto.QuantidadeTotalUS", s.Value(b->QuantidadeTotalUS()));
  VEXO_SWEEP(s, "IGuiaOdonto.ValorTotalProc", s.Value(b->ValorTotalProc()));
  VEXO_SWEEP(s, "IGuiaOdonto.ValorTotalFranquia", s.Value(b->ValorTotalFranquia()));
  VEXO_SWEEP(s, "IGuiaOdonto.Observacao", s.Value(b->Observacao()));
  VEXO_SWEEP(s, "IGuiaOdonto.SituacaoInicial", s.Child(*b, b->SituacaoInicial()));
}

inline void SweepIdentificacaoTransacaoMonitoramento(const std::shared_ptr<IIdentificacaoTransacaoMonitoramento>& b,
                                                     TSweep& s) {
  // Five values of the monitoring header's transaction block.
  VEXO_SWEEP(s, "IIdentificacaoTransacaoMonitoramento.TipoTransacao", s.Value(b->TipoTransacao()));
  VEXO_SWEEP(s, "IIdentificacaoTransacaoMonitoramento.NumeroLote", s.Value(b->NumeroLote()));
  VEXO_SWEEP(s, "IIdentificacaoTransacaoMonitoramento.CompetenciaLote", s.Value(b->CompetenciaLote()));
  VEXO_SWEEP(s, "IIdentificacaoTransacaoMonitoramento.DataRegistroTransacao", s.Value(b->DataRegistroTransacao()));
  VEXO_SWEEP(s, "IIdentificacaoTransacaoMonitoramento.HoraRegistroTransacao", s.Value(b->HoraRegistroTransacao()));
}

inline void SweepCabecalhoMonitoramento(const std::shared_ptr<ICabecalhoMonitoramento>& b, TSweep& s) {
  // The transaction block is the only child; the ANS registration and version are values.
  VEXO_SWEEP(s, "ICabecalhoMonitoramento.IdentificacaoTransacao", s.Child(*b, b->IdentificacaoTransacao()));
  VEXO_SWEEP(s, "ICabecalhoMonitoramento.RegistroANS", s.Value(b->RegistroANS()));
  VEXO_SWEEP(s, "ICabecalhoMonitoramento.Versao", s.Value(b->Versao()));
}

inline void SweepContratadoExecutanteMonitoramento(const std::shared_ptr<IContratadoExecutanteMonitoramento>& b,
                                                   TSweep& s) {
  // Four values and no children.
  VEXO_SWEEP(s, "IContratadoExecutanteMonitoramento.CNES", s.Value(b->CNES()));
  VEXO_SWEEP(s, "IContratadoExecutanteMonitoramento.IdentificadorExecutante", s.Value(b->IdentificadorExecutante()));
  VEXO_SWEEP(s, "IContratadoExecutanteMonitoramento.CodigoCnpjCpf", s.Value(b->CodigoCnpjCpf()));
  VEXO_SWEEP(s, "IContratadoExecutanteMonitoramento.MunicipioExecutante", s.Value(b->MunicipioExecutante()));
}

inline void SweepDadosSemCartaoMonitoramento(const std::shared_ptr<IDadosSemCartaoMonitoramento>& b, TSweep& s) {
  // Reached as the child DadosSemCartao of the beneficiary identification.
  VEXO_SWEEP(s, "IDadosSemCartaoMonitoramento.Sexo", s.Value(b->Sexo()));
  VEXO_SWEEP(s, "IDadosSemCartaoMonitoramento.DataNascimento", s.Value(b->DataNascimento()));
  VEXO_SWEEP(s, "IDadosSemCartaoMonitoramento.MunicipioResidencia", s.Value(b->MunicipioResidencia()));
}

inline void SweepIdentificacaoBeneficiarioMonitoramento(
    const std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>& b, TSweep& s) {
  // One value, then the no-card data block as a child.
  VEXO_SWEEP(s, "IIdentificacaoBeneficiarioMonitoramento.NumeroCartaoNacionalSaude",
             s.Value(b->NumeroCartaoNacionalSaude()));
  VEXO_SWEEP(s, "IIdentificacaoBeneficiarioMonitoramento.DadosSemCartao", s.Child(*b, b->DadosSemCartao()));
}

inline void SweepDadosBeneficiarioMonitoramento(const std::shared_ptr<IDadosBeneficiarioMonitoramento>& b, TSweep& s) {
  // The identification block is the child; the plan registration is a value.
  VEXO_SWEEP(s, "IDadosBeneficiarioMonitoramento.IdentificacaoBeneficiario",
             s.Child(*b, b->IdentificacaoBeneficiario()));
  VEXO_SWEEP(s, "IDadosBeneficiarioMonitoramento.NumeroRegistroPlano", s.Value(b->NumeroRegistroPlano()));
}

inline void SweepDiagnosticoCid(const std::shared_ptr<IDiagnosticoCid>& b, TSweep& s) {
  // A list item of IGuiaMonitoramento.DiagnosticosCid10.
  VEXO_SWEEP(s, "IDiagnosticoCid.DiagnosticoCid", s.Value(b->DiagnosticoCid()));
}

inline void SweepValoresGuiaMonitoramento(const std::shared_ptr<IValoresGuiaMonitoramento>& b, TSweep& s) {
  // Thirteen values and no children.
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalInformado", s.Value(b->ValorTotalInformado()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorProcessado", s.Value(b->ValorProcessado()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalPagoProcedimentos", s.Value(b->ValorTotalPagoProcedimentos()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalDiarias", s.Value(b->ValorTotalDiarias()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalTaxas", s.Value(b->ValorTotalTaxas()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalMateriais", s.Value(b->ValorTotalMateriais()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalOPME", s.Value(b->ValorTotalOPME()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalMedicamentos", s.Value(b->ValorTotalMedicamentos()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorGlosaGuia", s.Value(b->ValorGlosaGuia()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorPagoGuia", s.Value(b->ValorPagoGuia()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorPagoFornecedores", s.Value(b->ValorPagoFornecedores()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalTabelaPropria", s.Value(b->ValorTotalTabelaPropria()));
  VEXO_SWEEP(s, "IValoresGuiaMonitoramento.ValorTotalCoParticipacao", s.Value(b->ValorTotalCoParticipacao()));
}

inline void SweepCodigoProcedimentoMonitoramento(const std::shared_ptr<ICodigoProcedimentoMonitoramento>& b,
                                                 TSweep& s) {
  // Reached as the child Procedimento of a monitoring procedure identification.
  VEXO_SWEEP(s, "ICodigoProcedimentoMonitoramento.GrupoProcedimento", s.Value(b->GrupoProcedimento()));
  VEXO_SWEEP(s, "ICodigoProcedimentoMonitoramento.CodigoProcedimento", s.Value(b->CodigoProcedimento()));
}

inline void SweepIdentificacaoProcedimentoMonitoramento(
    const std::shared_ptr<IIdentificacaoProcedimentoMonitoramento>& b, TSweep& s) {
  // The table code is a value and the procedure code block is the child.
  VEXO_SWEEP(s, "IIdentificacaoProcedimentoMonitoramento.CodigoTabela", s.Value(b->CodigoTabela()));
  VEXO_SWEEP(s, "IIdentificacaoProcedimentoMonitoramento.Procedimento", s.Child(*b, b->Procedimento()));
}

inline void SweepDetalhePacoteMonitoramento(const std::shared_ptr<IDetalhePacoteMonitoramento>& b, TSweep& s) {
  // A list item of IProcedimentoMonitoramento.DetalhePacote.
  VEXO_SWEEP(s, "IDetalhePacoteMonitoramento.CodigoTabela", s.Value(b->CodigoTabela()));
  VEXO_SWEEP(s, "IDetalhePacoteMonitoramento.CodigoProcedimento", s.Value(b->CodigoProcedimento()));
  VEXO_SWEEP(s, "IDetalhePacoteMonitoramento.Quantidade", s.Value(b->Quantidade()));
}

inline void SweepProcedimentoMonitoramento(const std::shared_ptr<IProcedimentoMonitoramento>& b, TSweep& s) {
  // Two children and eight values, then DetalhePacote as a list queued last.
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.Identificacao", s.Child(*b, b->Identificacao()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.DenteRegiao", s.Child(*b, b->DenteRegiao()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.DenteFace", s.Value(b->DenteFace()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.QuantidadeInformada", s.Value(b->QuantidadeInformada()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.ValorInformado", s.Value(b->ValorInformado()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.QuantidadePaga", s.Value(b->QuantidadePaga()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.ValorPagoProc", s.Value(b->ValorPagoProc()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.ValorPagoFornecedor", s.Value(b->ValorPagoFornecedor()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.CNPJFornecedor", s.Value(b->CNPJFornecedor()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.ValorCoParticipacao", s.Value(b->ValorCoParticipacao()));
  VEXO_SWEEP(s, "IProcedimentoMonitoramento.DetalhePacote", s.List(*b, b->DetalhePacote()));
}

inline void SweepGuiaMonitoramento(const std::shared_ptr<IGuiaMonitoramento>& b, TSweep& s) {
  // The monitoring form has three children, two lists and two simple lists among its values;
  // Accept comes first, as for the other kinds that accept a visit.
  VEXO_SWEEP(s, "IGuiaMonitoramento.Accept", b->Accept(s.Visitor));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoRegistro", s.Value(b->TipoRegistro()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.VersaoTissPrestador", s.Value(b->VersaoTissPrestador()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.IndicadorEnvioPapel", s.Value(b->IndicadorEnvioPapel()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.FormaEnvio", s.Value(b->FormaEnvio()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.ContratadoExecutante", s.Child(*b, b->ContratadoExecutante()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.RegistroAnsOperadoraIntermediaria",
             s.Value(b->RegistroAnsOperadoraIntermediaria()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoAtendimentoOperadoraIntermediaria",
             s.Value(b->TipoAtendimentoOperadoraIntermediaria()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.Beneficiario", s.Child(*b, b->Beneficiario()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoEventoAtencao", s.Value(b->TipoEventoAtencao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.OrigemEventoAtencao", s.Value(b->OrigemEventoAtencao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.NumeroGuiaPrestador", s.Value(b->NumeroGuiaPrestador()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.NumeroGuiaOperadora", s.Value(b->NumeroGuiaOperadora()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.IdentificacaoReembolso", s.Value(b->IdentificacaoReembolso()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.IdentificacaoValorPreestabelecido",
             s.Value(b->IdentificacaoValorPreestabelecido()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.GuiaSolicitacaoInternacao", s.Value(b->GuiaSolicitacaoInternacao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataSolicitacao", s.Value(b->DataSolicitacao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.NumeroGuiaSpSadtPrincipal", s.Value(b->NumeroGuiaSpSadtPrincipal()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataAutorizacao", s.Value(b->DataAutorizacao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataRealizacao", s.Value(b->DataRealizacao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataInicialFaturamento", s.Value(b->DataInicialFaturamento()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataFimPeriodo", s.Value(b->DataFimPeriodo()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataProtocoloCobranca", s.Value(b->DataProtocoloCobranca()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataPagamento", s.Value(b->DataPagamento()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DataProcessamentoGuia", s.Value(b->DataProcessamentoGuia()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoConsulta", s.Value(b->TipoConsulta()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.CboExecutante", s.Value(b->CboExecutante()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.IndicacaoRecemNato", s.Value(b->IndicacaoRecemNato()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.IndicacaoAcidente", s.Value(b->IndicacaoAcidente()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.CaraterAtendimento", s.Value(b->CaraterAtendimento()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoInternacao", s.Value(b->TipoInternacao()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.RegimeInternacao", s.Value(b->RegimeInternacao()));
  // In Scratch this adds one diagnosis item, swept later by SweepDiagnosticoCid.
  VEXO_SWEEP(s, "IGuiaMonitoramento.DiagnosticosCid10", s.List(*b, b->DiagnosticosCid10()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoAtendimento", s.Value(b->TipoAtendimento()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.TipoFaturamento", s.Value(b->TipoFaturamento()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DiariasAcompanhante", s.Value(b->DiariasAcompanhante()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DiariasUti", s.Value(b->DiariasUti()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.MotivoSaida", s.Value(b->MotivoSaida()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.ValoresGuia", s.Child(*b, b->ValoresGuia()));
  // Declarations are simple lists here, unlike the list of declaration bindings in
  // IDadosInternacao.
  VEXO_SWEEP(s, "IGuiaMonitoramento.DeclaracaoNascido", s.SimpleList(b->DeclaracaoNascido()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.DeclaracaoObito", s.SimpleList(b->DeclaracaoObito()));
  VEXO_SWEEP(s, "IGuiaMonitoramento.Procedimentos", s.List(*b, b->Procedimentos()));
}

inline void SweepOperadoraParaAns(const std::shared_ptr<IOperadoraParaAns>& b, TSweep& s) {
  // The forms are a list; in Scratch one monitoring form is added and swept in turn.
  VEXO_SWEEP(s, "IOperadoraParaAns.SemMovimentoIncluso", s.Value(b->SemMovimentoIncluso()));
  VEXO_SWEEP(s, "IOperadoraParaAns.GuiasMonitoramento", s.List(*b, b->GuiasMonitoramento()));
}

inline void SweepMonitoramento(const std::shared_ptr<IMonitoramento>& b, TSweep& s) {
  // Three children and no values.
  VEXO_SWEEP(s, "IMonitoramento.Cabecalho", s.Child(*b, b->Cabecalho()));
  VEXO_SWEEP(s, "IMonitoramento.OperadoraParaAns", s.Child(*b, b->OperadoraParaAns()));
  VEXO_SWEEP(s, "IMonitoramento.Epilogo", s.Child(*b, b->Epilogo()));
}

inline void SweepMonitoramentoQualidade(const std::shared_ptr<IMonitoramentoQualidade>& b, TSweep& s) {
  // Only the epilogue is swept for this kind.
  VEXO_SWEEP(s, "IMonitoramentoQualidade.Epilogo", s.Child(*b, b->Epilogo()));
}

// Every interface of the model that ABinding offers, each with its own operations.
inline void SweepInterfaces(const std::shared_ptr<xml::IXmlBinding>& ABinding, TSweep& s) {
  // Each cast is tried on its own, with no else, so a binding that offers several interfaces, such
  // as a form offering IGuiaTiss and IGuiaConsulta, is swept under every one, in the order of
  // these lines; a binding offering none is passed over without a failure.
  if (auto b = std::dynamic_pointer_cast<IArquivoTiss>(ABinding)) SweepArquivoTiss(b, s);
  if (auto b = std::dynamic_pointer_cast<IEpilogo>(ABinding)) SweepEpilogo(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoTransacao>(ABinding)) SweepIdentificacaoTransacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoPrestador>(ABinding)) SweepIdentificacaoPrestador(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoPrestadorOuOperadora>(ABinding))
    SweepIdentificacaoPrestadorOuOperadora(b, s);
  if (auto b = std::dynamic_pointer_cast<ICabecalhoMensagemTiss>(ABinding)) SweepCabecalhoMensagemTiss(b, s);
  if (auto b = std::dynamic_pointer_cast<IOperadoraParaPrestador>(ABinding)) SweepOperadoraParaPrestador(b, s);
  if (auto b = std::dynamic_pointer_cast<IPrestadorParaOperadora>(ABinding)) SweepPrestadorParaOperadora(b, s);
  if (auto b = std::dynamic_pointer_cast<IMensagemTiss>(ABinding)) SweepMensagemTiss(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiasTiss>(ABinding)) SweepGuiasTiss(b, s);
  if (auto b = std::dynamic_pointer_cast<ILoteGuias>(ABinding)) SweepLoteGuias(b, s);
  // Comes before the five form interfaces, so the shared form operations always run first for any
  // form.
  if (auto b = std::dynamic_pointer_cast<IGuiaTiss>(ABinding)) SweepGuiaTiss(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimentosExecutados>(ABinding)) SweepProcedimentosExecutados(b, s);
  if (auto b = std::dynamic_pointer_cast<IOutrasDespesas>(ABinding)) SweepOutrasDespesas(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaCabecalho>(ABinding)) SweepGuiaCabecalho(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaCabecalhoSpSadt>(ABinding)) SweepGuiaCabecalhoSpSadt(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosAutorizacao>(ABinding)) SweepDadosAutorizacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosBeneficiario>(ABinding)) SweepDadosBeneficiario(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosBeneficiarioOdonto>(ABinding)) SweepDadosBeneficiarioOdonto(b, s);
  if (auto b = std::dynamic_pointer_cast<IContratadoDados>(ABinding)) SweepContratadoDados(b, s);
  if (auto b = std::dynamic_pointer_cast<IContratadoExecutante>(ABinding)) SweepContratadoExecutante(b, s);
  if (auto b = std::dynamic_pointer_cast<IContratadoExecutanteHonorarios>(ABinding))
    SweepContratadoExecutanteHonorarios(b, s);
  if (auto b = std::dynamic_pointer_cast<IProfissionalDados>(ABinding)) SweepProfissionalDados(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosAtendimento>(ABinding)) SweepDadosAtendimento(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimentoConsulta>(ABinding)) SweepProcedimentoConsulta(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosAtendimentoConsulta>(ABinding)) SweepDadosAtendimentoConsulta(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosSolicitante>(ABinding)) SweepDadosSolicitante(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosSolicitacao>(ABinding)) SweepDadosSolicitacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosExecutante>(ABinding)) SweepDadosExecutante(b, s);
  if (auto b = std::dynamic_pointer_cast<IDeclaracao>(ABinding)) SweepDeclaracao(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosInternacao>(ABinding)) SweepDadosInternacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosInternacaoHonorarios>(ABinding)) SweepDadosInternacaoHonorarios(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosSaidaInternacao>(ABinding)) SweepDadosSaidaInternacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimentoIdentificacao>(ABinding)) SweepProcedimentoIdentificacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IEquipeProfissionalCodigo>(ABinding)) SweepEquipeProfissionalCodigo(b, s);
  if (auto b = std::dynamic_pointer_cast<IEquipe>(ABinding)) SweepEquipe(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimento>(ABinding)) SweepProcedimento(b, s);
  if (auto b = std::dynamic_pointer_cast<IDespesaExecutada>(ABinding)) SweepDespesaExecutada(b, s);
  if (auto b = std::dynamic_pointer_cast<IDespesa>(ABinding)) SweepDespesa(b, s);
  if (auto b = std::dynamic_pointer_cast<IValorTotal>(ABinding)) SweepValorTotal(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosProfissionaisResponsaveis>(ABinding))
    SweepDadosProfissionaisResponsaveis(b, s);
  if (auto b = std::dynamic_pointer_cast<IDenteRegiao>(ABinding)) SweepDenteRegiao(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimentoOdonto>(ABinding)) SweepProcedimentoOdonto(b, s);
  if (auto b = std::dynamic_pointer_cast<ISituacaoClinicaDente>(ABinding)) SweepSituacaoClinicaDente(b, s);
  if (auto b = std::dynamic_pointer_cast<ISituacaoInicialOdonto>(ABinding)) SweepSituacaoInicialOdonto(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaConsulta>(ABinding)) SweepGuiaConsulta(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaSpSadt>(ABinding)) SweepGuiaSpSadt(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaResumoInternacao>(ABinding)) SweepGuiaResumoInternacao(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaHonorarios>(ABinding)) SweepGuiaHonorarios(b, s);
  if (auto b = std::dynamic_pointer_cast<IGuiaOdonto>(ABinding)) SweepGuiaOdonto(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoTransacaoMonitoramento>(ABinding))
    SweepIdentificacaoTransacaoMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<ICabecalhoMonitoramento>(ABinding)) SweepCabecalhoMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IContratadoExecutanteMonitoramento>(ABinding))
    SweepContratadoExecutanteMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosSemCartaoMonitoramento>(ABinding))
    SweepDadosSemCartaoMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoBeneficiarioMonitoramento>(ABinding))
    SweepIdentificacaoBeneficiarioMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IDadosBeneficiarioMonitoramento>(ABinding))
    SweepDadosBeneficiarioMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IDiagnosticoCid>(ABinding)) SweepDiagnosticoCid(b, s);
  if (auto b = std::dynamic_pointer_cast<IValoresGuiaMonitoramento>(ABinding)) SweepValoresGuiaMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<ICodigoProcedimentoMonitoramento>(ABinding))
    SweepCodigoProcedimentoMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IIdentificacaoProcedimentoMonitoramento>(ABinding))
    SweepIdentificacaoProcedimentoMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IDetalhePacoteMonitoramento>(ABinding)) SweepDetalhePacoteMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IProcedimentoMonitoramento>(ABinding)) SweepProcedimentoMonitoramento(b, s);
  // IGuiaMonitoramento is tried on its own, so a monitoring form is swept here whether or not it
  // also offers IGuiaTiss.
  if (auto b = std::dynamic_pointer_cast<IGuiaMonitoramento>(ABinding)) SweepGuiaMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IOperadoraParaAns>(ABinding)) SweepOperadoraParaAns(b, s);
  if (auto b = std::dynamic_pointer_cast<IMonitoramento>(ABinding)) SweepMonitoramento(b, s);
  if (auto b = std::dynamic_pointer_cast<IMonitoramentoQualidade>(ABinding)) SweepMonitoramentoQualidade(b, s);
}

#undef VEXO_SWEEP

}  // namespace vexo::tiss::sweep
