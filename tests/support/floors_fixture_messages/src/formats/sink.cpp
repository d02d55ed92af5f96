// Replaces whatever messageLine held with a fixed text.
void Refuse(State& s) { s.messageLine = "locked"; }
