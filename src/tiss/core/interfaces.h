// Every version-independent interface of the TISS model: bound files, messages, batches and claim
// forms, monitoring and quality-monitoring files, and the visitor. A bound node's kind is the C++ type
// it offers: ask with std::dynamic_pointer_cast.
#pragma once

#include "tiss/core/interfaces_guias.h"
#include "tiss/core/interfaces_mensagem.h"
#include "tiss/core/interfaces_monitoramento.h"
