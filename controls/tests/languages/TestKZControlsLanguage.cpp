// Language libraries of KZControls for the date tests, beside the test
// programs: libTestFR_KZControls.so and libTestNL_KZControls.so, the day and
// month names in French or Dutch (LANGUAGE_FRENCH picks which).
#include "mfc/ResourceModule.h"

namespace {

#ifdef LANGUAGE_FRENCH
const mfc::StringResource kStrings[] = {
    {6181, L"dimanche,lundi,mardi,mercredi,jeudi,vendredi,samedi"},
    {6182, L"janvier,février,mars,avril,mai,juin,juillet,août,septembre,octobre,novembre,décembre"},
    {6183, L"janv.,févr.,mars,avr.,mai,juin,juil.,août,sept.,oct.,nov.,déc."},
};
#else
const mfc::StringResource kStrings[] = {
    {6181, L"zondag, maandag, dinsdag,, woensdag,donderdag,vrijdag,zaterdag"},
    {6182, L"januari,februari,maart,april,mei,juni,juli,augustus,september,oktober,november,december"},
    {6183, L"jan,feb,mrt,apr,mei,jun,jul,aug,sep,okt,nov,dec"},
};
#endif

const mfc::ResourceModule kResources{{.strings = kStrings}};

} // namespace
