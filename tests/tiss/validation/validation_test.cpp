/*
 * Tests the validation library's findings and rule composites, using the model and the echo rule
 * from validation_model.h. The first group checks what a finding shows and keeps: the display text
 * that orders line, guide and field before the reason; the identity of its rule, taken as a
 * snapshot when the finding is built; and the counters of a finding list. The second group builds
 * rule trees from TRuleRow tables with BuildRule and visits a bound guide. It checks the
 * depth-first listing of descendants, the order in which children run and report, and how a child
 * marked to be visited last keeps its place among the findings. TFixa supplies a validation whose
 * name can change after findings exist.
 */
#include "tiss/validation/validation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tiss/core/exceptions.h"
#include "validation_model.h"

namespace vexo::tiss::validation {
namespace {

using namespace testmodel;

// A validation named at construction, for the tests of the base.
class TFixa : public TValidation {
public:
  // Rename exists only to show that findings built earlier keep the old name.
  TFixa(std::string name, bool required) : FName(std::move(name)), FRequired(required) {}
  std::string Name() const override { return FName; }
  std::string Description() const override { return "Descrição de " + FName; }
  bool Required() const override { return FRequired; }
  void Rename(std::string name) { FName = std::move(name); }

private:
  std::string FName;
  bool FRequired;
};

// ---- display texts and identities ------------------------------------------------------------------

TEST(ValidationMessage, DisplayTextPlacesLineGuideAndFieldBeforeTheReason) {
  auto regra = TValidation::Create<TFixa>("tiss.regra", false);
  struct Case {
    std::shared_ptr<xml::IXmlMessage> message;
    std::string msg;
  };
  const Case cases[] = {
      {TValidationMessage::CreateError(regra.get(), "Motivo.", "", 0, 0, 0), "Motivo."},
      {TValidationMessage::CreateError(regra.get(), "Motivo.", "", 7, 3, 0), "[Linha: 7] Motivo."},
      {TLoteGuiasValidationMessage::CreateError(regra.get(), "", "Motivo.", "", 0, 0, 0), "Motivo."},
      {TLoteGuiasValidationMessage::CreateError(regra.get(), "12", "Motivo.", "", 0, 0, 0), "[Guia: 12] Motivo."},
      {TLoteGuiasValidationMessage::CreateSuccess(regra.get(), "345", "Motivo.", "", 12, 1, 0),
       "[Linha: 12] [Guia: 345] Motivo."},
      {TLoteGuiasValidationMessage::CreateError(regra.get(), "", "Motivo.", "", 9, 1, 0), "[Linha: 9] Motivo."},
      {TLoteGuiasMonitoramentoValidationMessage::CreateError(regra.get(), "014", "345", "Motivo.", "", 0, 0, 0),
       "[Guia: 345] [Campo: 014] Motivo."},
      {TLoteGuiasMonitoramentoValidationMessage::CreateError(regra.get(), "050", "", "Motivo.", "", 0, 0, 0),
       "[Campo: 050] Motivo."},
      {TLoteGuiasMonitoramentoValidationMessage::CreateError(regra.get(), "", "345", "Motivo.", "", 0, 0, 0),
       "[Guia: 345] Motivo."},
      {TLoteGuiasMonitoramentoValidationMessage::CreateWarn(regra.get(), "", "", "Motivo.", "", 0, 0, 0), "Motivo."},
      {TLoteGuiasMonitoramentoValidationMessage::Create(regra.get(), xml::mtSuccess, "016", "9", "Motivo.", "", 4, 2,
                                                        0),
       "[Linha: 4] [Guia: 9] [Campo: 016] Motivo."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message->Msg(), c.msg);
}

// The guide's number in the display text is a value of the file: a number longer than any real one is
// shown cut (the finding still holds it whole), and a number shared by the findings of a guide is one
// text for all of them.
TEST(ValidationMessage, ALongGuideNumberIsShownCutAndSharedAsItIsGiven) {
  auto regra = TValidation::Create<TFixa>("tiss.regra", false);
  // A number of 1000 digits is shown as its first 200 digits followed by an ellipsis.
  const std::string longo(1000, '7');
  const std::string shown = "[Guia: " + std::string(200, '7') + "…]";
  // This overload takes the number as a shared string, which lets several findings of one guide
  // hold a single text.
  const auto numero = std::make_shared<const std::string>(longo);
  const std::shared_ptr<TLoteGuiasValidationMessage> lote[] = {
      TLoteGuiasValidationMessage::CreateError(regra.get(), longo, "Motivo.", "", 0, 0, 0),
      TLoteGuiasValidationMessage::Create(regra.get(), xml::mtError, numero, "Motivo.", "", 0, 0, 0),
      TLoteGuiasValidationMessage::Create(regra.get(), xml::mtSuccess, numero, "Motivo.", "", 3, 1, 0)};
  EXPECT_EQ(lote[0]->Msg(), shown + " Motivo.");
  EXPECT_EQ(lote[1]->Msg(), shown + " Motivo.");
  EXPECT_EQ(lote[2]->Msg(), "[Linha: 3] " + shown + " Motivo.");
  for (const auto& f : lote) EXPECT_EQ(f->NumeroGuia(), longo);
  // The address check shows the finding hands back the very string it was given, not a copy.
  EXPECT_EQ(&lote[1]->NumeroGuia(), numero.get());
  EXPECT_EQ(&lote[2]->NumeroGuia(), numero.get());
  const auto monitoramento =
      TLoteGuiasMonitoramentoValidationMessage::Create(regra.get(), xml::mtError, "014", numero, "Motivo.", "", 0, 0, 0);
  EXPECT_EQ(monitoramento->Msg(), shown + " [Campo: 014] Motivo.");
  EXPECT_EQ(&monitoramento->NumeroGuia(), numero.get());
  // An empty shared number is no number.
  const auto vazio = std::make_shared<const std::string>();
  // An empty shared string shows no Guia part, just as an empty std::string does in the first
  // test.
  EXPECT_EQ(TLoteGuiasValidationMessage::Create(regra.get(), xml::mtError, vazio, "Motivo.", "", 0, 0, 0)->Msg(),
            "Motivo.");
}

// A finding class of a rule derived from one of the library's, as a caller may have.
class TDerivedLoteMessage : public TLoteGuiasValidationMessage {
public:
  using TLoteGuiasValidationMessage::TLoteGuiasValidationMessage;
};

TEST(ValidationMessage, AsValidationMessageFindsTheRuleFindingAsTheCastDoes) {
  auto regra = TValidation::Create<TFixa>("tiss.regra", false);
  // The list covers the three library finding classes, a class derived from one of them here, and
  // a plain XML message that no rule made. For that last one, both the cast and
  // AsValidationMessage must give null.
  const std::shared_ptr<xml::IXmlMessage> findings[] = {
      TValidationMessage::CreateError(regra.get(), "Motivo.", "", 7, 3, 0),
      TLoteGuiasValidationMessage::CreateSuccess(regra.get(), "345", "Motivo.", "", 12, 1, 0),
      TLoteGuiasMonitoramentoValidationMessage::CreateError(regra.get(), "014", "345", "Motivo.", "", 0, 0, 0),
      std::make_shared<TDerivedLoteMessage>(regra.get(), xml::mtError, "1", "Motivo.", "", 1, 1, 0),
      xml::TXmlMessage::CreateError("Motivo.", "", 1, 1, 0),
  };
  for (const auto& finding : findings) {
    SCOPED_TRACE(finding->Msg());
    const IValidationMessage* rule = AsValidationMessage(*finding);
    EXPECT_EQ(rule, dynamic_cast<const IValidationMessage*>(finding.get()));
    if (rule) EXPECT_EQ(rule->Validation()->Name(), "tiss.regra");
  }
  EXPECT_EQ(AsValidationMessage(*findings[4]), nullptr);
}

TEST(ValidationMessage, ConstructorsGiveTheirTypeAndKeepEveryValue) {
  auto regra = TValidation::Create<TFixa>("tiss.regra", true);
  const IValidation* r = regra.get();
  struct Case {
    std::shared_ptr<xml::IXmlMessage> message;
    xml::TMessageType type;
  };
  const Case cases[] = {
      {TValidationMessage::CreateSuccess(r, "m", "<a/>", 1, 2, 3), xml::mtSuccess},
      {TValidationMessage::CreateInfo(r, "m", "<a/>", 1, 2, 3), xml::mtInformation},
      {TValidationMessage::CreateWarn(r, "m", "<a/>", 1, 2, 3), xml::mtWarning},
      {TValidationMessage::CreateError(r, "m", "<a/>", 1, 2, 3), xml::mtError},
      {TValidationMessage::Create(r, xml::mtFatal, "m", "<a/>", 1, 2, 3), xml::mtFatal},
      {TLoteGuiasValidationMessage::CreateSuccess(r, "1", "m", "<a/>", 1, 2, 3), xml::mtSuccess},
      {TLoteGuiasValidationMessage::CreateInfo(r, "1", "m", "<a/>", 1, 2, 3), xml::mtInformation},
      {TLoteGuiasValidationMessage::CreateWarn(r, "1", "m", "<a/>", 1, 2, 3), xml::mtWarning},
      {TLoteGuiasValidationMessage::CreateError(r, "1", "m", "<a/>", 1, 2, 3), xml::mtError},
      {TLoteGuiasMonitoramentoValidationMessage::CreateInfo(r, "010", "1", "m", "<a/>", 1, 2, 3), xml::mtInformation},
      {TLoteGuiasMonitoramentoValidationMessage::CreateWarn(r, "010", "1", "m", "<a/>", 1, 2, 3), xml::mtWarning},
      {TLoteGuiasMonitoramentoValidationMessage::CreateError(r, "010", "1", "m", "<a/>", 1, 2, 3), xml::mtError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message->MsgType(), c.type);
    EXPECT_EQ(c.message->Reason(), "m");
    EXPECT_EQ(c.message->SrcText(), "<a/>");
    EXPECT_EQ(c.message->Line(), 1);
    EXPECT_EQ(c.message->LinePos(), 2);
    EXPECT_EQ(c.message->FilePos(), 3);
    EXPECT_TRUE(c.message->Solvers().empty());
    // The identity carries the rule's name, description and Required flag as they were when the
    // finding was built.
    auto identity = std::dynamic_pointer_cast<IValidationMessage>(c.message)->Validation();
    EXPECT_EQ(identity->Name(), "tiss.regra");
    EXPECT_EQ(identity->Description(), "Descrição de tiss.regra");
    EXPECT_TRUE(identity->Required());
  }
}

TEST(ValidationMessage, FindingWithoutValidationIsRefusedNamingItsClass) {
  struct Case {
    std::function<void()> build;
    std::string text;
  };
  // A null validation must raise, and the exception's text must name the concrete class whose
  // Create was called.
  const Case cases[] = {
      {[] { TValidationMessage::CreateError(nullptr, "m", "", 0, 0, 0); },
       "Validação não definida na mensagem do tipo TValidationMessage"},
      {[] { TLoteGuiasValidationMessage::CreateSuccess(nullptr, "1", "m", "", 0, 0, 0); },
       "Validação não definida na mensagem do tipo TLoteGuiasValidationMessage"},
      {[] { TLoteGuiasMonitoramentoValidationMessage::CreateError(nullptr, "010", "1", "m", "", 0, 0, 0); },
       "Validação não definida na mensagem do tipo TLoteGuiasMonitoramentoValidationMessage"},
  };
  for (const auto& c : cases) {
    try {
      c.build();
      ADD_FAILURE() << "nothing raised for " << c.text;
    } catch (const EValidationNotDefinedInMessageException& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

TEST(ValidationMessage, IdentityIsASnapshotTakenWhenTheFindingIsBuilt) {
  auto regra = TValidation::Create<TFixa>("tiss.antes", false);
  auto primeiro = TValidationMessage::CreateError(regra.get(), "m", "", 0, 0, 0);
  auto segundo = TValidationMessage::CreateError(regra.get(), "m", "", 0, 0, 0);
  EXPECT_EQ(primeiro->Validation()->Name(), segundo->Validation()->Name());
  // Two findings of one rule share its name but get different Ids.
  EXPECT_NE(primeiro->Id(), segundo->Id());

  // Renaming after the first two findings and then destroying the rule must change neither
  // identity, since each was copied when its finding was built.
  regra->Rename("tiss.depois");
  auto terceiro = TValidationMessage::CreateError(regra.get(), "m", "", 0, 0, 0);
  regra.reset();  // the identities outlive the validation
  EXPECT_EQ(primeiro->Validation()->Name(), "tiss.antes");
  EXPECT_EQ(terceiro->Validation()->Name(), "tiss.depois");
}

TEST(ValidationMessages, CountersCountErrorsFatalsAndSuccesses) {
  auto regra = TValidation::Create<TFixa>("tiss.regra", false);
  TValidationMessages messages;
  EXPECT_EQ(messages.ErrorCount(), 0);
  EXPECT_EQ(messages.SuccessCount(), 0);
  EXPECT_FALSE(messages.HasErrors());
  for (auto type : {xml::mtError, xml::mtSuccess, xml::mtError, xml::mtWarning, xml::mtFatal, xml::mtSuccess,
                    xml::mtSuccess, xml::mtInformation})
    messages.Add(TValidationMessage::Create(regra.get(), type, "m", "", 0, 0, 0));
  // Errors are the two mtError findings plus the one mtFatal, giving 3. Warning and information
  // findings count neither as errors nor as successes.
  EXPECT_EQ(messages.ErrorCount(), 3);
  EXPECT_EQ(messages.SuccessCount(), 3);
  EXPECT_TRUE(messages.HasErrors());
  EXPECT_EQ(messages[4]->MsgType(), xml::mtFatal);
  // Eight findings give valid indices 0 to 7, so both 8 and -1 are out of range.
  EXPECT_THROW(messages[8], EListIndexOutOfBounds);
  EXPECT_THROW(messages[-1], EListIndexOutOfBounds);

  messages.AddRange(messages);  // its own findings once more, not endlessly
  // The 8 findings present at the call are appended once, giving 16.
  EXPECT_EQ(messages.Count(), 16);
}

TEST(ValidationMessages, SourceTextLosesOnlyControlsAndBlanksAtItsEnds) {
  // Only control characters and blanks at the two ends are removed; the blank between x and y
  // stays.
  EXPECT_EQ(TrimControls("\r\n\t <a>x y</a> \n"), "<a>x y</a>");
  EXPECT_EQ(TrimControls(" \x01\x1f"), "");
  // The bytes of a UTF-8 letter are all above 0x20, so nothing is trimmed from "ação".
  EXPECT_EQ(TrimControls("ação"), "ação");
  EXPECT_EQ(TrimControls("\xc2\xa0x\xc2\xa0"), "\xc2\xa0x\xc2\xa0");  // U+00A0 is above U+0020
}

// ---- the composite ---------------------------------------------------------------------------------

// A tree of TEcoValidation leaves and TGuiaTissValidation groups, to see registration and runs.
constexpr TRuleRow kA2[] = {{"a.2.a", "A2a", false, &Rule<TEcoValidation>}};
// The tree is raiz, then group a (required) holding leaf a.1 and group a.2 with leaf a.2.a, then
// leaf b. Depth-first order is therefore a, a.1, a.2, a.2.a, b.
constexpr TRuleRow kA[] = {
    {"a.1", "A1", false, &Rule<TEcoValidation>},
    {"a.2", "A2", false, &Rule<TGuiaTissValidation>, kA2},
};
constexpr TRuleRow kRaiz[] = {
    {"a", "A", true, &Rule<TGuiaTissValidation>, kA},
    {"b", "B", false, &Rule<TEcoValidation>},
};
constexpr TRuleRow kRaizRow{"raiz", "Raiz", true, &Rule<TGuiaTissValidation>, kRaiz};

// Groups refuse to build without a TUSS manager (see the last test), so the tree gets an in-memory
// database.
TRuleContext ContextoComBanco() {
  TRuleContext context;
  context.TussManager = std::make_shared<TTussDatabase>(":memory:");
  return context;
}

std::vector<std::string> Names(const TValidationIdentities& identities) {
  std::vector<std::string> names;
  for (const auto& i : identities) names.push_back(i->Name());
  return names;
}

TEST(Validation, DescendantsAreListedDepthFirstWithoutTheValidationItself) {
  auto raiz = BuildRule(kRaizRow, ContextoComBanco());
  // With true, every descendant is listed in depth-first order; with false, only the direct
  // children are listed. A leaf gives an empty list either way.
  EXPECT_EQ(Names(raiz->Validations(true)), (std::vector<std::string>{"a", "a.1", "a.2", "a.2.a", "b"}));
  EXPECT_EQ(Names(raiz->Validations(false)), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(raiz->Validations()[1]->Validations(true).empty());
  EXPECT_TRUE(raiz->Validations()[1]->Validations(false).empty());

  auto identities = raiz->Validations(true);
  // Index 3 is a.2.a in the depth-first list, so its description is the one from its row, "A2a".
  EXPECT_EQ(identities[3]->Description(), "A2a");
  EXPECT_TRUE(identities[0]->Required());
  EXPECT_FALSE(identities[1]->Required());
}

TEST(Validation, CompositeRunsItsChildrenOnTheNodeInOrderAndNeverDoublesOnASecondRun) {
  auto raiz = BuildRule(kRaizRow, ContextoComBanco());
  // One consulta guide numbered 7.
  auto arquivo = std::dynamic_pointer_cast<IMensagemTiss>(Bind(Lote(Guias("guiaConsulta", 1, 7))));
  auto guia = GuiasDoLote(LoteGuiasDaMensagem(arquivo)).front();

  EXPECT_FALSE(raiz->Validated());
  arquivo->Accept(*raiz);  // a kind the composite does not handle
  EXPECT_FALSE(raiz->Validated());
  EXPECT_TRUE(raiz->ValidationMessages()->Empty());

  const auto lista = raiz->ValidationMessages();
  guia->Accept(*raiz);
  EXPECT_TRUE(raiz->Validated());
  // Each leaf reports once, in tree order, and a group (a.2) adds no finding of its own.
  EXPECT_EQ(Ecos(*raiz->ValidationMessages()), (std::vector<std::string>{"a.1@7", "a.2.a@7", "b@7"}));
  guia->Accept(*raiz);
  // Each leaf clears its earlier finding on every visit, so a second visit leaves the count at 3
  // instead of doubling it.
  EXPECT_EQ(raiz->ValidationMessages()->Count(), 3);
  EXPECT_EQ(raiz->ValidationMessages(), lista);  // the same list object for the validation's life
}

// A child that works on another thread is visited after its siblings; the findings and the failure
// raised must be those of the visits in order.
std::vector<std::string>& VisitLog() {
  // A function-local static so that every TAdiavel instance writes to one log; each case clears it
  // before visiting.
  static std::vector<std::string> log;
  return log;
}

// Visited last when its name starts with "last."; raises when its name holds "falha".
class TAdiavel : public TNamedValidation {
public:
  TAdiavel(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override {
    ClearMessages();
    SetValidated();
    // The name is logged before any throw, so the log shows the visit order even for a failing
    // child.
    VisitLog().push_back(Name());
    if (Name().find("falha") != std::string::npos) throw std::runtime_error(Name());
    AddValidationMessage(TLoteGuiasValidationMessage::CreateSuccess(this, Guia->NumeroGuia(), Name(), "", 0, 0, 0));
  }
  // rfind with position 0 looks only at the start, so this is a prefix test on "last.".
  bool VisitLast() const override { return Name().rfind("last.", 0) == 0; }
};

constexpr TRuleRow kEmOrdem[] = {{"a", "A", false, &Rule<TAdiavel>},
                                 {"last.b", "B", false, &Rule<TAdiavel>},
                                 {"c", "C", false, &Rule<TAdiavel>}};
constexpr TRuleRow kDuasFalhas[] = {{"a", "A", false, &Rule<TAdiavel>},
                                    {"last.falha", "B", false, &Rule<TAdiavel>},
                                    {"c.falha", "C", false, &Rule<TAdiavel>}};
constexpr TRuleRow kFalhaDepois[] = {{"a", "A", false, &Rule<TAdiavel>},
                                     {"last.b", "B", false, &Rule<TAdiavel>},
                                     {"c.falha", "C", false, &Rule<TAdiavel>},
                                     {"last.d", "D", false, &Rule<TAdiavel>}};

TEST(Validation, AChildVisitedLastKeepsItsPlaceAndTheEarliestFailureWins) {
  struct Case {
    TRuleRow row;
    std::vector<std::string> visits;
    std::vector<std::string> findings;  // when nothing fails
    std::string failure;                // the text of the exception raised, if any
  };
  // In kEmOrdem, last.b is visited after c, yet its finding keeps its declared place between a and
  // c. In kDuasFalhas, both failing children are visited and last.falha, declared first, is the
  // failure raised. In kFalhaDepois, last.b, declared before the failing c.falha, is still visited
  // and c.falha wins, while last.d, declared after it, is never visited.
  const Case cases[] = {
      {{"raiz", "R", false, &Rule<TGuiaTissValidation>, kEmOrdem}, {"a", "c", "last.b"}, {"a@7", "last.b@7", "c@7"}, ""},
      {{"raiz", "R", false, &Rule<TGuiaTissValidation>, kDuasFalhas}, {"a", "c.falha", "last.falha"}, {}, "last.falha"},
      {{"raiz", "R", false, &Rule<TGuiaTissValidation>, kFalhaDepois}, {"a", "c.falha", "last.b"}, {}, "c.falha"},
  };
  auto arquivo = std::dynamic_pointer_cast<IMensagemTiss>(Bind(Lote(Guias("guiaConsulta", 1, 7))));
  auto guia = GuiasDoLote(LoteGuiasDaMensagem(arquivo)).front();
  for (const Case& c : cases) {
    auto raiz = BuildRule(c.row, ContextoComBanco());
    VisitLog().clear();
    std::string failure;
    try {
      guia->Accept(*raiz);
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    EXPECT_EQ(VisitLog(), c.visits);
    EXPECT_EQ(failure, c.failure);
    // Findings are checked only when nothing was raised.
    if (c.failure.empty()) EXPECT_EQ(Ecos(*raiz->ValidationMessages()), c.findings);
  }
}

TEST(Validation, RegistrationRunsOnceAfterConstruction) {
  struct TConta : TValidation {
    int registrations = 0;
    std::string Name() const override { return "n"; }
    std::string Description() const override { return "d"; }
    // Counts calls so the test can show that Create runs registration exactly once, after the
    // object is fully built.
    void RegisterValidations() override {
      ++registrations;
      AddValidation(TValidation::Create<TFixa>(Name() + ".filho", false));  // a virtual call: fine here
    }
  };
  auto conta = TValidation::Create<TConta>();
  EXPECT_EQ(conta->registrations, 1);
  // The child added during registration is the only descendant.
  EXPECT_EQ(Names(conta->Validations(true)), std::vector<std::string>{"n.filho"});
}

TEST(Validation, GroupWithoutDatabaseRefusesToBuildItsChildren) {
  try {
    // An empty context has no TUSS manager, so building the group tree must raise "Manager not
    // defined.".
    BuildRule(kRaizRow, TRuleContext{});
    ADD_FAILURE() << "nothing raised";
  } catch (const EValidationException& e) {
    EXPECT_EQ(e.Message(), "Manager not defined.");
  }
  // A leaf builds without a database: it needs one only when it looks a code up.
  EXPECT_NO_THROW(BuildRule(kRaiz[1], TRuleContext{}));
}

}  // namespace
}  // namespace vexo::tiss::validation
