#pragma once
// What the spell checker asks of the spelling library (spell_library/spell_engine.cpp, built
// as its own shared library): Hunspell is loaded at the first check, not at every start.
// Words travel in the dictionary's own encoding.
#include <string>
#include <vector>

class SpellEngine {
public:
    virtual ~SpellEngine() = default;
    virtual std::string Encoding() = 0;
    virtual bool Spell(const std::string& word) = 0;
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
    virtual void Add(const std::string& word) = 0;
};

// The library's entry point: the engine of one dictionary (file names of ".aff" and ".dic").
using MakeSpellEngineFn = SpellEngine* (*)(const char* affPath, const char* dicPath);
inline constexpr const char* kSpellLibrary = "zym_spell";
inline constexpr const char* kMakeSpellEngine = "ZymMakeSpellEngine";
