// The lote-de-guias tree of a TISS message: the lote composite, the three rules on the lote as a whole
// (at least one guide, one kind of guide, at most 100 guides) and the per-kind validations that run
// their subtree guide by guide.
//
// Nothing here creates an element to read or to place a finding: a message without
// prestadorParaOperadora or loteGuias is a lote without guides, and a finding about the absent lote
// has no position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

// The lote of a message as far as it can be reached without creating anything: null when the message
// has no prestadorParaOperadora, an absent binding when that has no loteGuias.
std::shared_ptr<ILoteGuias> LoteGuiasDaMensagem(const std::shared_ptr<IMensagemTiss>& MensagemTiss);
// Every guide of the lote in the order of ILoteGuias::Guias (kind by kind, each in document order);
// none for a null or absent lote or guiasTISS.
std::vector<std::shared_ptr<IGuiaTiss>> GuiasDoLote(const std::shared_ptr<ILoteGuias>& LoteGuias);
// The number of the guide whose element spans the line and column, empty when none does (the schema
// check names the guide of each schema error with it).
std::string NumeroGuiaNaPosicao(const std::shared_ptr<ILoteGuias>& LoteGuias, int64_t Line, int64_t LinePos);

// "tiss.mensagem.loteguias": runs its children on the lote of an ENVIO_LOTE_GUIAS message only.
class TLoteGuiasValidation : public TNamedValidation {
public:
  TLoteGuiasValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  // A null lote (the message has none) is visited too: each child gets it directly.
  void Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// One per guide kind T: runs its subtree on every guide of kind T of the lote, guide after guide, each
// guide accepting the children in order. A lote without guides of kind T leaves it untouched (not run,
// findings as they were).
template <class T>
class TLoteGuiaTissValidation : public TNamedValidation {
public:
  TLoteGuiaTissValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  void Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) override;

  const std::string& GetVersaoTiss() const { return FContext.VersaoTiss; }

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

using TLoteGuiaConsultaValidation = TLoteGuiaTissValidation<IGuiaConsulta>;
using TLoteGuiaSpSadtValidation = TLoteGuiaTissValidation<IGuiaSpSadt>;
using TLoteGuiaResumoInternacaoValidation = TLoteGuiaTissValidation<IGuiaResumoInternacao>;
using TLoteGuiaHonorariosValidation = TLoteGuiaTissValidation<IGuiaHonorarios>;
using TLoteGuiaOdontoValidation = TLoteGuiaTissValidation<IGuiaOdonto>;

extern template class TLoteGuiaTissValidation<IGuiaConsulta>;
extern template class TLoteGuiaTissValidation<IGuiaSpSadt>;
extern template class TLoteGuiaTissValidation<IGuiaResumoInternacao>;
extern template class TLoteGuiaTissValidation<IGuiaHonorarios>;
extern template class TLoteGuiaTissValidation<IGuiaOdonto>;

// Base of the three rules on the lote as a whole: each runs on the lote (its Visit of ILoteGuias,
// reached through the lote's Accept), or on a message's lote whatever the transaction.
class TLoteRuleValidation : public TNamedValidation {
public:
  TLoteRuleValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  void Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) override;

protected:
  // The check on the guides of the lote (null or absent lote: no guides).
  virtual void Validate(const std::shared_ptr<ILoteGuias>& LoteGuias,
                        const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) = 0;
};

// "tiss.mensagem.loteguias.lotesemguias": at least one guide.
class TLoteSemGuiasValidation : public TLoteRuleValidation {
public:
  using TLoteRuleValidation::TLoteRuleValidation;

protected:
  void Validate(const std::shared_ptr<ILoteGuias>& LoteGuias,
                const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) override;
};

// "tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes": one kind of guide only.
class TLoteComGuiasDeTiposDiferentesValidation : public TLoteRuleValidation {
public:
  using TLoteRuleValidation::TLoteRuleValidation;

protected:
  void Validate(const std::shared_ptr<ILoteGuias>& LoteGuias,
                const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) override;
};

// "tiss.mensagem.loteguias.lotecommaisdecemguias": at most 100 guides.
class TLoteComMaisDeCemGuiasValidation : public TLoteRuleValidation {
public:
  using TLoteRuleValidation::TLoteRuleValidation;

protected:
  void Validate(const std::shared_ptr<ILoteGuias>& LoteGuias,
                const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) override;
};

}  // namespace vexo::tiss::validation
