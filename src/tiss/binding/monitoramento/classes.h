// The monitoring classes of one version unit, declared from the description of their family.
//
// Every monitoring version declares its whole set of monitoring classes anew, under its own names
// ("v3_02_01.TGuiaMonitoramento"), each content model naming the classes of the same unit. Versions
// that repeat one another share one family: the classes, shapes, names and content rows are written
// once (familias.h), and each unit makes its own set from them in one line:
//
//   // v3_02_01/monitoramento.cpp
//   constinit const TMonitoramentoClasses kMonitoramento{"v3_02_01", kFamiliaTiss3_02_00, &kTEpilogo};
//   const TMonitoramentoRegistration kRegistration(kMonitoramento);
//
// The set is constant data built at compile time (its descriptors point at each other and at their
// own names inside the object), so a version root may name its file classes in its own constant
// initialiser: `kMonitoramento.Class(kSlotMonitoramento)`.
#pragma once

#include <cstddef>
#include <span>

#include "xml/binding.h"

namespace vexo::tiss {

// The classes of a monitoring unit, one slot each. A family leaves out what its versions lack (the
// quality file before 3.03.00, the package detail in 3.01.00); the TISS units take their epilogue
// from the message side of the same unit instead of declaring it here.
enum TMonitoramentoSlot : int {
  kSlotMonitoramento,
  kSlotMonitoramentoQualidade,
  kSlotCabecalhoMonitoramento,
  kSlotIdentificacaoTransacaoMonitoramento,
  kSlotMensagemMonitoramento,
  kSlotOperadoraParaAns,
  kSlotGuiaMonitoramento,
  kSlotContratadoExecutanteMonitoramento,
  kSlotDadosBeneficiarioMonitoramento,
  kSlotIdentificacaoBeneficiarioMonitoramento,
  kSlotDadosSemCartaoMonitoramento,
  kSlotDiagnosticosCID10,
  kSlotDiagnosticoCID,
  kSlotValoresGuiaMonitoramento,
  kSlotProcedimentoMonitoramento,
  kSlotIdentificacaoProcedimentoMonitoramento,
  kSlotCodigoProcedimentoMonitoramento,
  kSlotDenteRegiaoMonitoramento,
  kSlotDetalhePacoteMonitoramento,
  kSlotEpilogo,
  kSlotCount,
  kSlotNone = -1,
};

// A row of a family's content table: as xml::TContentEntry, with the child's class given by slot.
struct TMonitoramentoRow {
  xml::TContentKind Kind;
  const char* Name = nullptr;
  TMonitoramentoSlot Slot = kSlotNone;
};

// One class as the family describes it; a slot without Name is a class the family does not have.
struct TMonitoramentoClassSpec {
  const char* Name = nullptr;  // "TGuiaMonitoramento"
  const xml::TXmlBindingClass* Parent = nullptr;
  xml::TBindingFactory MakeObject = nullptr;
  std::span<const TMonitoramentoRow> Content = {};
};

struct TMonitoramentoFamilia {
  TMonitoramentoClassSpec Classes[kSlotCount];
};

class TMonitoramentoClasses {
public:
  // AUnit is the unit's prefix of class names ("v3_02_01"). Evaluated at compile time: a row naming a
  // class the unit lacks, or a name too long, does not compile.
  constexpr TMonitoramentoClasses(const char* AUnit, const TMonitoramentoFamilia& AFamilia) {
    Build(AUnit, AFamilia, nullptr, false);
  }
  // For a family that declares no epilogue: the files end with AEpilogo, the unit's message-side one.
  constexpr TMonitoramentoClasses(const char* AUnit, const TMonitoramentoFamilia& AFamilia,
                                  const xml::TXmlBindingClass& AEpilogo) {
    Build(AUnit, AFamilia, &AEpilogo, true);
  }

  // The class of a slot the unit declares (see Declares). No value is read, so it may stand in the
  // constant initialiser of another object.
  constexpr const xml::TXmlBindingClass* Class(TMonitoramentoSlot ASlot) const { return &FClasses[ASlot]; }
  // The classes the unit declares, in slot order.
  constexpr std::span<const xml::TXmlBindingClass* const> Classes() const { return {FList, FCount}; }
  bool Declares(TMonitoramentoSlot ASlot) const { return FClasses[ASlot].Name != nullptr; }

  // The registered set that declares AClass; null for a class of no registered set.
  static const TMonitoramentoClasses* Of(const xml::TXmlBindingClass& AClass);
  // The class of ASlot in the set that declares AOwner. Raises EBindingException for a class of no
  // registered set or a slot the set lacks.
  static const xml::TXmlBindingClass& SameUnit(const xml::TXmlBindingClass& AOwner, TMonitoramentoSlot ASlot);

private:
  static constexpr size_t kNameSize = 64;
  static constexpr size_t kMaxEntries = 160;

  // AHasEpilogo tells whether AEpilogo was given: the address of an object of another file is no
  // constant that may be compared with null.
  constexpr void Build(const char* AUnit, const TMonitoramentoFamilia& AFamilia, const xml::TXmlBindingClass* AEpilogo,
                       bool AHasEpilogo) {
    size_t entry = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const TMonitoramentoClassSpec& classe = AFamilia.Classes[slot];
      if (!classe.Name) continue;
      size_t length = 0;
      for (const char* c = AUnit; *c; ++c) Append(FNames[slot], length, *c);
      Append(FNames[slot], length, '.');
      for (const char* c = classe.Name; *c; ++c) Append(FNames[slot], length, *c);
      const size_t first = entry;
      for (const TMonitoramentoRow& row : classe.Content) {
        if (entry == kMaxEntries) throw "too many content rows for one unit";
        FEntries[entry++] = xml::TContentEntry{row.Kind, row.Name, RowClass(AFamilia, row.Slot, AEpilogo, AHasEpilogo)};
      }
      FClasses[slot] = xml::TXmlBindingClass{FNames[slot], classe.Parent, classe.MakeObject,
                                             std::span<const xml::TContentEntry>(FEntries + first, entry - first)};
      FList[FCount++] = &FClasses[slot];
    }
  }

  static constexpr void Append(char* AName, size_t& ALength, char AChar) {
    if (ALength + 1 >= kNameSize) throw "class name too long";
    AName[ALength++] = AChar;
  }

  constexpr const xml::TXmlBindingClass* RowClass(const TMonitoramentoFamilia& AFamilia, TMonitoramentoSlot ASlot,
                                                  const xml::TXmlBindingClass* AEpilogo, bool AHasEpilogo) {
    if (ASlot == kSlotNone) return nullptr;
    if (AFamilia.Classes[ASlot].Name) return &FClasses[ASlot];
    if (ASlot == kSlotEpilogo && AHasEpilogo) return AEpilogo;
    throw "a content row names a class the unit does not declare";
  }

  char FNames[kSlotCount][kNameSize]{};
  xml::TContentEntry FEntries[kMaxEntries]{};
  xml::TXmlBindingClass FClasses[kSlotCount]{};
  const xml::TXmlBindingClass* FList[kSlotCount]{};
  size_t FCount = 0;
};

// Registers a unit's set with the binding classes, and the set itself so that SameUnit finds it.
// Keep it beside the set, in a file the unit's root names.
class TMonitoramentoRegistration {
public:
  explicit TMonitoramentoRegistration(const TMonitoramentoClasses& AClasses);
};

}  // namespace vexo::tiss
