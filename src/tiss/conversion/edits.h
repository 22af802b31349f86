// The edits the conversion steps make beyond the common step, each on a bound message. They visit the
// claim forms of the message's batch only when the message has prestadorParaOperadora, loteGuias and
// guiasTISS and the batch holds at least one form, in the batch's order (ILoteGuias::Guias).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vexo::tiss {
class IGuiaTiss;
class IMensagemTiss;
}  // namespace vexo::tiss

namespace vexo::tiss::conversion {

// The forms the edits visit (see above); empty when there are none.
std::vector<std::shared_ptr<IGuiaTiss>> GuiasDoLote(IMensagemTiss& Mensagem);

// Council codes: "1" to "10" up to 3.02.02, "01" to "10" from 3.03.00 on.
// A code shorter than two characters gets "0"s in front ("1" -> "01", "" -> "00"); longer ones stay.
std::string ZeroFilledCouncilCode(const std::string& Code);
// The code read as an integer and written without leading zeros ("06" -> "6"); raises
// xml::EXmlConversionError for a text that is not one.
std::string StrippedCouncilCode(const std::string& Code);
// Every council code of the forms that exists, written back padded / stripped: the consultation's
// executing professional, the SP/SADT requesting professional and team members, the hospitalisation
// summary's team members and the fees forms' professionals.
void PadCouncilCodes(IMensagemTiss& Mensagem);
void StripCouncilCodes(IMensagemTiss& Mensagem);

// Numbers the procedures and then the other-expense items of each form 1, 2, ... (3.04.00 requires
// "sequencialItem" on each of them).
void NumberItems(IMensagemTiss& Mensagem);

// The requesting contractors' names taken out of SP/SADT forms, by the form's position in the batch.
using TContratados = std::map<size_t, std::string>;

// The elements 4.00.00 no longer has, taken out of a 3.05.00 message: the beneficiary's name, CNS and
// biometric template, the contractors' and the dental executor's names, the dental holder's name and
// telephone. Returns the names of the SP/SADT requesting contractors removed.
TContratados RemovePersonalData(IMensagemTiss& Mensagem);
// On the same message bound as 4.00.00: each SP/SADT form gets its requesting contractor's name back
// in the requester block, and consultation and SP/SADT forms an empty regime of attendance.
void AddRegimeAtendimento(IMensagemTiss& Mensagem, const TContratados& Contratados);

// Every fees form gets an empty "caraterAtendimento" in its hospitalisation data (4.03.00 requires it).
void EmptyCaraterAtendimento(IMensagemTiss& Mensagem);
// Takes out what 4.02.00 does not have: the fees forms' "caraterAtendimento" and the "centroConsumo"
// of hospitalisation-summary procedures and of SP/SADT and summary expenses.
void RemoveElementsAddedIn4_03_00(IMensagemTiss& Mensagem);

}  // namespace vexo::tiss::conversion
