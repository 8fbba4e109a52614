// A small command family for the host's end-to-end tests, registered like any package's:
//   :TEST:ERRor?           reads one event: <code>,"<primary>[;<secondary>]"
//   :TEST:PENDing          marks an overlapped operation pending
//   :TEST:REPort <code>    reports the event <code> "reported;from a thread" from another thread
//   :TEST:BLOCk <block>    takes a block of up to 4096 bytes
//   :TEST:BLOCk?           answers the float32 values 1, 2, 3, 4 as a definite-length block
//   :TEST:FAIL             fails with 200 "Test failure"
#pragma once

class ParseTreeSrun;
class PTErrorSrun;

void gpibHostTestCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
