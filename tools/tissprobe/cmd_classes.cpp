// tissprobe classes FILE: which binding class binds each element of a bound TISS file. For a message
// the walk goes through the model's interfaces (header, blocks, batch, each claim form and its parts,
// each item), and through the class functions of the few blocks the interfaces read across; for a
// monitoring or quality-monitoring file, whose interfaces read across most of its blocks, it follows
// the content model of each bound element. It tests every element before it goes below it, so only
// elements present in the file are listed and none is inserted; text-only elements are not listed. One
// line per element in document order: its path of local names ("[n]" after an item of a repeated
// element, 1-based), a tab, the class name.
#include <algorithm>
#include <unordered_set>

#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/binding/shapes/componentes.h"
#include "tiss/binding/shapes/procedimentos.h"
#include "xml/binding.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss;
using vexo::xml::IXmlBinding;
using vexo::xml::IXmlNode;

class Walker {
public:
  // Lists a binding whose element exists; false (listing nothing) for one whose element is missing.
  bool Add(const std::shared_ptr<IXmlBinding>& binding, bool item = false) {
    if (!binding || !binding->HasNode()) return false;
    auto* own = dynamic_cast<vexo::xml::TXmlBinding*>(binding.get());
    std::shared_ptr<IXmlNode> node = binding->Node();
    entries_.push_back({node, own ? own->ClassName() : "?"});
    if (item) items_.insert(node.get());
    return true;
  }

  template <class T>
  void Items(const TComplexList<T>& list, void (Walker::*walk)(T&)) {
    for (const auto& item : list->AsReadOnlyList())
      if (Add(item, true) && walk) (this->*walk)(*item);
  }

  void Mensagem(IMensagemTiss& mensagem) {
    auto cabecalho = mensagem.Cabecalho();
    if (Add(cabecalho)) {
      Add(cabecalho->IdentificacaoTransacao());
      for (const auto& parte : {cabecalho->Origem(), cabecalho->Destino()})
        if (Add(parte)) Add(parte->IdentificacaoPrestador());
    }
    Add(mensagem.OperadoraParaPrestador());
    auto prestador = mensagem.PrestadorParaOperadora();
    if (Add(prestador)) {
      auto lote = prestador->LoteGuias();
      if (Add(lote)) {
        auto guias = lote->GuiasTiss();
        if (Add(guias)) {
          Items(guias->GuiasConsulta(), &Walker::Consulta);
          Items(guias->GuiasSpSadt(), &Walker::SpSadt);
          Items(guias->GuiasResumoInternacao(), &Walker::ResumoInternacao);
          Items(guias->GuiasHonorarios(), &Walker::Honorarios);
          Items(guias->GuiasOdonto(), &Walker::Odonto);
        }
      }
    }
    Add(mensagem.Epilogo());
  }

  // Every element below a bound one that its content model registers with a class of its own, depth
  // first in declaration order.
  void Model(IXmlBinding& binding) {
    auto* own = dynamic_cast<vexo::xml::TXmlBinding*>(&binding);
    if (!own) return;
    if (const vexo::xml::TBindingContentList* model = own->ContentList()) ModelItem(*model, *own);
  }

  void ModelItem(const vexo::xml::TBindingContent& item, vexo::xml::TXmlBinding& owner) {
    using namespace vexo::xml;
    if (auto* single = dynamic_cast<const TBindingSingleElement*>(&item)) {
      if (dynamic_cast<const TSimpleElement*>(single)) return;
      auto child = owner.Binding(single->Name());
      if (ModelChild(child)) Model(*child);
    } else if (auto* repeated = dynamic_cast<const TBindingElementList*>(&item)) {
      if (dynamic_cast<const TSimpleElementList*>(repeated)) return;
      for (const auto& child : owner.BindingComplexList<IXmlBinding>(repeated->Name())->AsReadOnlyList())
        if (ModelChild(child, true)) Model(*child);
    } else {
      for (const auto& sub : item.Items()) ModelItem(*sub, owner);
    }
  }

  // A name registered twice in a model answers with the same binding: it is listed once.
  bool ModelChild(const std::shared_ptr<IXmlBinding>& child, bool item = false) {
    if (!child || !child->HasNode() || !modelled_.insert(child.get()).second) return false;
    return Add(child, item);
  }

  void Consulta(IGuiaConsulta& guia) {
    Add(guia.Cabecalho());
    Add(guia.DadosBeneficiario());
    Add(guia.ContratadoExecutante());
    Add(guia.ProfissionalExecutante());
    auto atendimento = guia.DadosAtendimento();
    if (Add(atendimento)) Add(atendimento->Procedimento());
  }

  void SpSadt(IGuiaSpSadt& guia) {
    Add(guia.Cabecalho());
    Add(guia.DadosAutorizacao());
    Add(guia.DadosBeneficiario());
    auto solicitante = guia.DadosSolicitante();
    if (Add(solicitante)) {
      Add(solicitante->ContratadoSolicitante());
      Add(solicitante->ProfissionalSolicitante());
    }
    Add(guia.DadosSolicitacao());
    auto executante = guia.DadosExecutante();
    if (Add(executante)) Add(executante->ContratadoExecutante());
    Add(guia.DadosAtendimento());
    Procedimentos(guia.ProcedimentosExecutados());
    Despesas(guia.OutrasDespesas());
    Add(guia.ValorTotal());
  }

  void ResumoInternacao(IGuiaResumoInternacao& guia) {
    Add(guia.Cabecalho());
    Add(guia.DadosAutorizacao());
    Add(guia.DadosBeneficiario());
    auto executante = guia.DadosExecutante();
    if (Add(executante)) Add(executante->ContratadoExecutante());
    auto internacao = guia.DadosInternacao();
    if (Add(internacao)) Items<IDeclaracao>(internacao->Declaracoes(), nullptr);
    Add(guia.DadosSaidaInternacao());
    Procedimentos(guia.ProcedimentosExecutados());
    Add(guia.ValorTotal());
    Despesas(guia.OutrasDespesas());
  }

  void Honorarios(IGuiaHonorarios& guia) {
    Add(guia.Cabecalho());
    Add(guia.DadosAutorizacao());
    Add(guia.DadosBeneficiario());
    auto local = guia.LocalContratado();
    if (Add(local))
      if (auto shape = std::dynamic_pointer_cast<TLocalContratadoShape>(local)) Add(shape->CodigoContratado());
    Add(guia.ContratadoExecutante());
    Add(guia.DadosInternacao());
    Procedimentos(guia.ProcedimentosRealizados());
  }

  void Odonto(IGuiaOdonto& guia) {
    Add(guia.Cabecalho());
    Add(guia.DadosAutorizacao());
    Add(guia.DadosBeneficiario());
    Add(guia.ProfissionaisResponsaveis());
    Items(guia.ProcedimentosExecutados(), &Walker::ProcedimentoOdonto);
    auto situacao = guia.SituacaoInicial();
    if (!Add(situacao)) return;
    auto shape = std::dynamic_pointer_cast<TSituacaoInicialOdontoShape>(situacao);
    if (!shape) return;
    auto ct = shape->CtSituacaoInicial();
    if (!Add(ct)) return;
    auto clinica = ct->SituacaoClinica();
    if (Add(clinica)) Items<ISituacaoClinicaDente>(clinica->Dentes(), nullptr);
  }

  void ProcedimentoOdonto(IProcedimentoOdonto& procedimento) {
    Add(procedimento.ProcedimentoSolicitado());
    Add(procedimento.DenteRegiao());
  }

  void Procedimentos(const std::shared_ptr<IProcedimentosExecutados>& procedimentos) {
    if (Add(procedimentos)) Items(procedimentos->Procedimentos(), &Walker::Procedimento);
  }

  void Procedimento(IProcedimento& procedimento) {
    Add(procedimento.Procedimento());
    Items(procedimento.Equipe(), &Walker::Equipe);
  }

  void Equipe(IEquipe& membro) {
    // A team wrapper answers with its member's element, which the interface reads across.
    IEquipe* equipe = &membro;
    std::shared_ptr<IEquipe> inner;
    if (auto* wrapper = dynamic_cast<TIdentificacaoEquipeShape*>(&membro)) {
      inner = wrapper->Equipe();
      if (!Add(inner)) return;
      equipe = inner.get();
    }
    Add(equipe->CodigoProfissional());
  }

  void Despesas(const std::shared_ptr<IOutrasDespesas>& despesas) {
    if (Add(despesas)) Items(despesas->Despesas(), &Walker::Despesa);
  }

  void Despesa(IDespesa& despesa) { Add(despesa.DespesaExecutada()); }

  std::string Lines() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      auto& pa = a.node->NodePosition();
      auto& pb = b.node->NodePosition();
      if (pa.StartLine() != pb.StartLine()) return pa.StartLine() < pb.StartLine();
      return pa.StartLinePos() < pb.StartLinePos();
    });
    std::string out;
    for (const Entry& entry : entries_) out += Path(entry.node) + "\t" + entry.className + "\n";
    return out;
  }

private:
  struct Entry {
    std::shared_ptr<IXmlNode> node;
    std::string className;
  };

  std::string Path(std::shared_ptr<IXmlNode> node) const {
    std::vector<std::string> steps;
    for (; node && node->IsTagNode(); node = node->Parent()) {
      std::string step = node->LocalName();
      if (items_.count(node.get())) step += "[" + std::to_string(Occurrence(*node)) + "]";
      steps.push_back(std::move(step));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
  }

  // 1-based among the siblings of the same local name.
  static int Occurrence(IXmlNode& node) {
    std::shared_ptr<IXmlNode> parent = node.Parent();
    if (!parent) return 1;
    int n = 0;
    const auto& siblings = parent->ChildNodes();
    for (int i = 0; i < siblings.Count(); ++i) {
      const auto& sibling = siblings[i];
      if (!sibling->IsTagNode() || sibling->LocalName() != node.LocalName()) continue;
      ++n;
      if (sibling.get() == &node) break;
    }
    return n;
  }

  std::vector<Entry> entries_;
  std::unordered_set<const IXmlNode*> items_;
  std::unordered_set<const IXmlBinding*> modelled_;
};

int RunClasses(const Args& args) {
  if (args.size() != 1) throw UsageError("usage: classes FILE");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  Walker walker;
  try {
    TArquivoTissFactory factory;
    std::shared_ptr<IArquivoTiss> arquivo = factory.GetNewArquivoTiss(xml);
    walker.Add(arquivo);
    if (auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo))
      walker.Mensagem(*mensagem);
    else if (std::dynamic_pointer_cast<IMonitoramento>(arquivo) ||
             std::dynamic_pointer_cast<IMonitoramentoQualidade>(arquivo))
      walker.Model(*arquivo);
  } catch (const vexo::Exception& e) {
    WriteReport(e.ClassName() + ": " + e.Message() + "\n");
    return 1;
  }
  WriteReport(walker.Lines());
  return 0;
}

Registration reg("classes", "classes FILE    the binding class of each bound element of a TISS file", RunClasses);

}  // namespace
}  // namespace tissprobe
