// The spelling library: Hunspell behind the spell checker's engine interface, opened at the
// first check. It uses nothing of the program but the interface it implements.
#include "net/spell_engine_library.h"

#include <hunspell.hxx>

namespace {

class HunspellEngine : public SpellEngine {
public:
    HunspellEngine(const char* aff, const char* dic) : m_engine(aff, dic) {}
    std::string Encoding() override { return m_engine.get_dict_encoding(); }
    bool Spell(const std::string& word) override { return m_engine.spell(word); }
    std::vector<std::string> Suggest(const std::string& word) override { return m_engine.suggest(word); }
    void Add(const std::string& word) override { m_engine.add(word); }

private:
    Hunspell m_engine;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SpellEngine* ZymMakeSpellEngine(const char* affPath,
                                                                                  const char* dicPath)
{
    return new HunspellEngine(affPath, dicPath);
}
