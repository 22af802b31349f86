/*
 * Each function edits a parsed TISS message in place: it walks the forms of the lote from
 * GuiasDoLote and picks the work by form type. The edits pad or strip council codes, number
 * procedure and expense items, take out names and other personal data, set the regime and
 * character of attendance to empty values, and drop elements that appear from 4.03.00 on.
 * RemovePersonalData returns the SP/SADT requester names keyed by form index, and
 * AddRegimeAtendimento writes them back by the same index. The lote must therefore keep its forms
 * and their order between those two calls.
 */
#include "tiss/conversion/edits.h"

#include <functional>
#include <initializer_list>

#include "tiss/core/interfaces.h"
#include "tiss/validation/lote.h"
#include "xml/binding.h"
#include "xml/node.h"
#include "xml/utf16.h"
#include "xml/utils.h"
#include "xml/xpath.h"

namespace vexo::tiss::conversion {

namespace {

using TCodeEdit = std::function<std::string(const std::string&)>;
using TPath = std::initializer_list<const char*>;

// Every element reached from ANode by a path of child names (local names, any prefix), in document
// order.
std::vector<std::shared_ptr<xml::IXmlNode>> NodesAt(const std::shared_ptr<xml::IXmlNode>& ANode, TPath APath) {
  // APath must hold at least one name. The first name starts the query and each later name narrows
  // it to children of that name.
  auto it = APath.begin();
  std::shared_ptr<xml::IXmlXPath> query = ANode->XPath(*it);
  for (++it; it != APath.end(); ++it) query->GetNodeName(*it);
  return query->SelectNodes();
}

// A node with no parent is left where it is.
void Remove(const std::shared_ptr<xml::IXmlNode>& ANode) {
  if (const std::shared_ptr<xml::IXmlNode> parent = ANode->Parent()) parent->ChildNodes().Remove(ANode);
}

// Takes out the first element at the path, when there is one; returns its text (empty otherwise).
std::string RemoveFirst(const std::shared_ptr<xml::IXmlNode>& AGuia, TPath APath) {
  // Only the first match is taken out; any later matches at the same path stay.
  const auto nodes = NodesAt(AGuia, APath);
  if (nodes.empty()) return {};
  std::string text = nodes.front()->Text();
  Remove(nodes.front());
  return text;
}

void RemoveAll(const std::shared_ptr<xml::IXmlNode>& AGuia, TPath APath) {
  for (const auto& node : NodesAt(AGuia, APath)) Remove(node);
}

// The edit is done with a form: the bindings made below it go, so that a lote of many long forms is
// never bound whole at once. The elements the edit created or changed stay in the tree.
void DoneWith(IGuiaTiss& AGuia) {
  // A form that is not a TXmlBinding keeps its bindings.
  if (auto* binding = dynamic_cast<xml::TXmlBinding*>(&AGuia)) binding->ReleaseChildBindings();
}

void EditCode(const xml::Node<std::string>& ACode, const TCodeEdit& AEdit) {
  // An absent code element is skipped, not created, so only codes already in the message change.
  if (ACode.HasNode()) ACode.SetValue(AEdit(ACode.Value()));
}

void EditTeamCodes(IProcedimentosExecutados& AProcedimentos, const TCodeEdit& AEdit) {
  // An absent or empty procedures block is skipped. Otherwise the council code of every team
  // member of every procedure is edited.
  if (!AProcedimentos.HasNode() || AProcedimentos.Count() == 0) return;
  for (const auto& procedimento : AProcedimentos.Procedimentos()->AsReadOnlyList())
    for (const auto& membro : procedimento->Equipe()->AsReadOnlyList()) EditCode(membro->Conselho(), AEdit);
}

void EditCouncilCodes(IMensagemTiss& Mensagem, const TCodeEdit& AEdit) {
  for (const auto& guia : GuiasDoLote(Mensagem)) {
    switch (guia->TipoGuia()) {
      case tgConsulta: {
        // For a consultation, only the executing professional's council code is edited.
        const auto profissional = std::dynamic_pointer_cast<IGuiaConsulta>(guia)->ProfissionalExecutante();
        if (profissional->HasNode()) EditCode(profissional->Conselho(), AEdit);
        break;
      }
      case tgSPSADT: {
        const auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guia);
        // The requesting professional is read from the requester block, so that is the block tested.
        const auto solicitante = sadt->DadosSolicitante();
        if (solicitante->HasNode()) {
          const auto profissional = solicitante->ProfissionalSolicitante();
          if (profissional->HasNode()) EditCode(profissional->Conselho(), AEdit);
        }
        // Team codes are edited whether or not the requester block is present.
        EditTeamCodes(*sadt->ProcedimentosExecutados(), AEdit);
        break;
      }
      case tgResumoInternacao:
        EditTeamCodes(*std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)->ProcedimentosExecutados(), AEdit);
        break;
      case tgHonorarios:
        EditTeamCodes(*std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->ProcedimentosRealizados(), AEdit);
        break;
      // Dental forms carry no council code that is edited here.
      case tgOdonto:
        break;
    }
    DoneWith(*guia);
  }
}

// Numbers the procedures 1 to n; returns n (0 without the list).
int32_t NumberProcedures(IProcedimentosExecutados& AProcedimentos) {
  // Example: three procedures get the numbers 1, 2 and 3, and the function returns 3.
  if (!AProcedimentos.HasNode()) return 0;
  int32_t number = 0;
  for (const auto& procedimento : AProcedimentos.Procedimentos()->AsReadOnlyList())
    procedimento->SequencialItem().SetValue(++number);
  return number;
}

// ALast is the last number already used, so expenses continue after the procedures. With 3
// procedures, two expenses get 4 and 5.
void NumberExpenses(IOutrasDespesas& ADespesas, int32_t ALast) {
  if (!ADespesas.HasNode()) return;
  for (const auto& despesa : ADespesas.Despesas()->AsReadOnlyList()) despesa->SequencialItem().SetValue(++ALast);
}

}  // namespace

std::vector<std::shared_ptr<IGuiaTiss>> GuiasDoLote(IMensagemTiss& Mensagem) {
  const auto prestador = Mensagem.PrestadorParaOperadora();
  // Without the provider-to-operator block there is no lote, so every edit that loops over this
  // list does nothing.
  if (!prestador->HasNode()) return {};
  return validation::GuiasDoLote(prestador->LoteGuias());
}

std::string ZeroFilledCouncilCode(const std::string& Code) {
  // Length is counted in UTF-16 units. "6" becomes "06", "" becomes "00", and "52" or "123" stay
  // as they are.
  const size_t length = xml::Utf16Length(Code);
  return length >= 2 ? Code : std::string(2 - length, '0') + Code;
}

std::string StrippedCouncilCode(const std::string& Code) {
  // Leading zeros are lost in the integer round trip, so "06" becomes "6".
  return std::to_string(xml::TXmlUtils::StrToInt(Code));
}

void PadCouncilCodes(IMensagemTiss& Mensagem) { EditCouncilCodes(Mensagem, ZeroFilledCouncilCode); }

void StripCouncilCodes(IMensagemTiss& Mensagem) { EditCouncilCodes(Mensagem, StrippedCouncilCode); }

void NumberItems(IMensagemTiss& Mensagem) {
  for (const auto& guia : GuiasDoLote(Mensagem)) {
    switch (guia->TipoGuia()) {
      case tgSPSADT: {
        const auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guia);
        // Procedures are numbered first because their count is where the expense numbering starts.
        NumberExpenses(*sadt->OutrasDespesas(), NumberProcedures(*sadt->ProcedimentosExecutados()));
        break;
      }
      case tgResumoInternacao: {
        const auto resumo = std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia);
        NumberExpenses(*resumo->OutrasDespesas(), NumberProcedures(*resumo->ProcedimentosExecutados()));
        break;
      }
      case tgHonorarios:
        // Fees forms have no other-expenses block, so only their procedures are numbered.
        NumberProcedures(*std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->ProcedimentosRealizados());
        break;
      case tgOdonto: {
        // Dental procedures are numbered from 1 with no expenses following.
        int32_t number = 0;
        for (const auto& procedimento :
             std::dynamic_pointer_cast<IGuiaOdonto>(guia)->ProcedimentosExecutados()->AsReadOnlyList())
          procedimento->SequencialItem().SetValue(++number);
        break;
      }
      case tgConsulta:
        break;
    }
    DoneWith(*guia);
  }
}

TContratados RemovePersonalData(IMensagemTiss& Mensagem) {
  TContratados contratados;
  const auto guias = GuiasDoLote(Mensagem);
  // i is the form's index in GuiasDoLote; it is the key that AddRegimeAtendimento later looks up.
  for (size_t i = 0; i < guias.size(); ++i) {
    const std::shared_ptr<xml::IXmlNode> guia = guias[i]->Node();
    const TEnumTipoGuia tipo = guias[i]->TipoGuia();
    // Fees forms keep the beneficiary and the contracted party under other block names. The
    // continue skips the common removals below.
    if (tipo == tgHonorarios) {
      RemoveFirst(guia, {"beneficiario", "nomeBeneficiario"});
      RemoveFirst(guia, {"dadosContratadoExecutante", "nomeContratadoExecutante"});
      continue;
    }
    RemoveFirst(guia, {"dadosBeneficiario", "nomeBeneficiario"});
    RemoveFirst(guia, {"dadosBeneficiario", "numeroCNS"});
    // 4.00.00 dropped the biometric template along with the name and CNS.
    RemoveFirst(guia, {"dadosBeneficiario", "templateBiometrico"});
    switch (tipo) {
      case tgConsulta:
        RemoveFirst(guia, {"contratadoExecutante", "nomeContratado"});
        break;
      case tgSPSADT: {
        // The requester name is kept only when one was found, so an absent or empty name leaves no
        // entry.
        std::string nome = RemoveFirst(guia, {"dadosSolicitante", "contratadoSolicitante", "nomeContratado"});
        if (!nome.empty()) contratados[i] = std::move(nome);
        RemoveFirst(guia, {"dadosExecutante", "contratadoExecutante", "nomeContratado"});
        break;
      }
      case tgResumoInternacao:
        RemoveFirst(guia, {"dadosExecutante", "contratadoExecutante", "nomeContratado"});
        break;
      case tgOdonto:
        // These three paths start at the form itself, not at a beneficiary block.
        RemoveFirst(guia, {"numeroTelefone"});
        RemoveFirst(guia, {"nomeTitular"});
        RemoveFirst(guia, {"dadosProfissionaisResponsaveis", "nomeProfExec"});
        break;
      case tgHonorarios:
        break;
    }
  }
  return contratados;
}

void AddRegimeAtendimento(IMensagemTiss& Mensagem, const TContratados& Contratados) {
  const auto guias = GuiasDoLote(Mensagem);
  for (size_t i = 0; i < guias.size(); ++i) {
    switch (guias[i]->TipoGuia()) {
      case tgConsulta:
        // Consultation and SP/SADT forms get an empty regime of attendance; other form types are
        // left as they are.
        std::dynamic_pointer_cast<IGuiaConsulta>(guias[i])->DadosAtendimento()->RegimeAtendimento().SetValue("");
        break;
      case tgSPSADT: {
        const auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guias[i]);
        // The requester name removed earlier is written back only for the form indices that have
        // an entry.
        if (const auto nome = Contratados.find(i); nome != Contratados.end())
          sadt->DadosSolicitante()->ContratadoSolicitante()->Nome().SetValue(nome->second);
        sadt->DadosAtendimento()->RegimeAtendimento().SetValue("");
        break;
      }
      default:
        break;
    }
  }
}

void EmptyCaraterAtendimento(IMensagemTiss& Mensagem) {
  for (const auto& guia : GuiasDoLote(Mensagem))
    if (guia->TipoGuia() == tgHonorarios)
      std::dynamic_pointer_cast<IGuiaHonorarios>(guia)->DadosInternacao()->CaraterAtendimento().SetValue("");
}

void RemoveElementsAddedIn4_03_00(IMensagemTiss& Mensagem) {
  for (const auto& guia : GuiasDoLote(Mensagem)) {
    const std::shared_ptr<xml::IXmlNode> node = guia->Node();
    switch (guia->TipoGuia()) {
      case tgHonorarios:
        // RemoveAll takes out every match, so each consumption centre goes, across all expenses
        // and procedures.
        RemoveAll(node, {"dadosInternacao", "caraterAtendimento"});
        break;
      case tgSPSADT:
        RemoveAll(node, {"outrasDespesas", "despesa", "servicosExecutados", "centroConsumo"});
        break;
      case tgResumoInternacao:
        RemoveAll(node, {"procedimentosExecutados", "procedimentoExecutado", "centroConsumo"});
        RemoveAll(node, {"outrasDespesas", "despesa", "servicosExecutados", "centroConsumo"});
        break;
      default:
        break;
    }
  }
}

}  // namespace vexo::tiss::conversion
