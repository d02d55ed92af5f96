// Empties messageLine and leaves the rest of the state alone.
void Reset(State& s) { s.messageLine.clear(); }
