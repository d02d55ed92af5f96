// Stores the error's text in the language that uiEnglish selects.
void Show(State& s, const Error& e) { s.messageLine = e.In(s.uiEnglish); }
