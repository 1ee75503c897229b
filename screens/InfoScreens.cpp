// The fixed information screens of the main menu: keys help, instructions, information and farewell.
#include "screens/InfoScreens.h"

#include <array>
#include <string_view>

#include "screens/TitleLine.h"

namespace vk {
namespace {

// One row of a screen, written from column 1. Every text shows as a bar exactly as long as itself; the first
// row is in 7 on 1 and the rest in 7 on 9 (both light grey on blue), an empty text only moves the cursor.
struct ScreenRow {
  std::string_view text;
  bool highlighted;  // 7 on 9 rather than 7 on 1
};

constexpr std::array<ScreenRow, 15> kKeysHelp{{
    {" Pelin näppäimet ", false},
    {"", false},
    {" Ohjaus: ", true},
    {" Ylös:    nuolinäppäin ylös  ", true},
    {" Alas:    nuolinäppäin alas  ", true},
    {" Vasen:   vasen nuolinäppäin ", true},
    {" Oikea:   oikea nuolinäppäin ", true},
    {"", false},
    {" Muut toiminnot: ", true},
    {" Hidastuksen käyttö:   H   ", true},
    {" Tauko:                P   ", true},
    {" Pelin lopetus:        ESC ", true},
    {"", false},
    {"", false},
    {" (Jatka painamalla mitä tahansa näppäintä) ", true},
}};

constexpr std::array<ScreenRow, 20> kInstructions{{
    {" Pelin ohjeet ", false},
    {" Pelin ideana on kerätä tarvittava määrä ruudulle ilmestyviä omenia,   ", true},
    {" (vihreitä ympyröitä) jonka jälkeen portti seuraavaan kenttään avau-   ", true},
    {" tuu. ", true},
    {" Määrä, jonka olet jo kerännyt, näkyy alhaalla 'Omenia kerätty' -      ", true},
    {" kohdassa. Samasta kohdasta selviää myös omenien määrä, joka tarvi-    ", true},
    {" taan seuraavaan kenttään pääsemiseksi. ", true},
    {" Ylhäältä vierivän seinän liikkeen voit pysäyttää hetkeksi painamalla  ", true},
    {" H -näppäintä. Pysäytys ei kuintenkaan onnistu, jos olet jo käyttänyt  ", true},
    {" kaikki Hidastuksesi. (Määrä näkyy alhaalla '(H)idastuksia jäljellä' - ", true},
    {" kohdassa. Voit myös saada hidastusmahdollisuuksia lisää nappaamalla   ", true},
    {" pelin aikana harmaan ympyrän, joka voi ilmestyä vain kerran per kent- ", true},
    {" tä.", true},
    {" Jos törmäät seiniin, taikka kentällä oleviin esteisiin (siniset ympy- ", true},
    {" rät, matosi kuolee ja menetät yhden elämän. Elämien määrä näkyy oike- ", true},
    {" assa alalaidassa. Kun elämät loppuvat, loppuu myös peli.              ", true},
    {" Lisää ohjeita löydät pelin mukana tulleesta luemut.txt -tiedostosta.  ", true},
    {"", false},
    {"", false},
    {" (Jatka painamalla mitä tahansa näppäintä) ", true},
}};

constexpr std::array<ScreenRow, 11> kInfo{{
    {" Info ", false},
    {"", false},
    {" Pelin tekijä:  Vinhakierukka-projekti.       ", true},
    {" Tekovuosi:     1999                          ", true},
    {" Palaute:       (ei sähköpostiosoitetta)      ", true},
    {" Kotisivut:     (ei kotisivua)                ", true},
    {"", false},
    {"                                                                ", true},
    {"                                                ", true},
    {"", false},
    {" (Jatka painamalla mitä tahansa näppäintä) ", true},
}};

template <std::size_t N>
void ShowScreen(Machine& machine, const std::array<ScreenRow, N>& rows) {
  machine.ClearScreen();
  machine.SetColour(7, 1);
  bool highlighted = false;
  for (const ScreenRow& row : rows) {
    if (row.highlighted && !highlighted) {
      machine.SetColour(7, 9);
      highlighted = true;
    }
    machine.PrintText(row.text, true);
  }
  // The menu clears the screen with these colours, so it comes back black.
  machine.SetColour(0, 0);
  machine.WaitKey();
}

}  // namespace

void ShowKeysHelp(Machine& machine) {
  ShowScreen(machine, kKeysHelp);
}

void ShowInstructions(Machine& machine) {
  ShowScreen(machine, kInstructions);
}

void ShowInfo(Machine& machine) {
  ShowScreen(machine, kInfo);
}

void ShowFarewell(Machine& machine) {
  // All in 7 on 1; the maker's feedback address and home page are placeholders, as the project has neither.
  static constexpr std::array<std::string_view, 10> kFarewell{{
      kTitleLine,
      "",
      " Palaute:   (ei sähköpostiosoitetta)      ",
      " Kotisivut: (ei kotisivua)                ",
      "",
      "                                                                ",
      "                                                ",
      "",
      "",
      " Kiitos pelin pelaamisesta! ",
  }};
  machine.ClearScreen();
  machine.SetColour(7, 1);
  for (const std::string_view text : kFarewell) machine.PrintText(text, true);
  machine.SetColour(0, 0);
  machine.WaitKey();
  machine.EndProgram();
}

}  // namespace vk
