// Appends to messageLine, so an earlier message stays in front.
void Said(State& s) { s.messageLine += " completed"; }
