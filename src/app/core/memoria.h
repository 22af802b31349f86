// The memory of a file the program is done with goes back to the system.
//
// A run on a file of tens of MB builds hundreds of MB of node tree, bindings and findings, partly on worker
// threads. Left to itself the allocator keeps what they freed: the top of each thread's heap up to a
// threshold it raises after large blocks (up to 64 MB a heap), and every free page between blocks still in
// use. The program sets the thresholds once at start and hands the free pages back after a run and after a
// file is closed.
#pragma once

namespace quelvar {

// Fixed thresholds instead of the allocator's self-raising ones: blocks up to 32 MB come from the heaps, and
// a heap whose free top passes 8 MB is cut back when a block is freed. Call it first thing at start.
void PrepararAlocador();

// Gives back to the system every whole free page of every heap. Cheap next to a run: tens of ms for heaps of
// hundreds of MB.
void DevolverMemoriaLivre();

}  // namespace quelvar
