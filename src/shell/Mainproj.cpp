#include "shell/Mainproj.h"

#include "platform/System.h"

namespace lq {

namespace {
struct Letter {
  const char* text;
  int left, top;
};
// WELCOME across the top, then the name down the right; the wider step
// between I and Q splits the column into two words.
constexpr Letter kWelcome[] = {{"W", 192, 56}, {"E", 223, 56}, {"L", 253, 56}, {"C", 284, 56},
                               {"O", 315, 56}, {"M", 345, 56}, {"E", 376, 56}};
constexpr Letter kName[] = {{"L", 524, 20},  {"E", 524, 57},  {"X", 524, 95},
                            {"I", 524, 132}, {"Q", 524, 192}, {"U", 524, 230},
                            {"A", 524, 268}, {"N", 524, 306}, {"T", 524, 344}};

struct Star {
  int image; // ImageN
  int left, top;
};
constexpr Star kStars[] = {
    {2, 20, 64},   {3, 60, 108},  {4, 428, 52},  {5, 284, 96},  {6, 588, 56},  {7, 588, 120},
    {8, 20, 212},  {9, 152, 24},  {10, 292, 24}, {11, 64, 164}, {12, 176, 72}, {13, 488, 80},
    {14, 24, 124}, {15, 400, 16}, {16, 296, 148}, {17, 512, 8},  {18, 12, 44},  {19, 572, 148}};

// The five groups in the order they appear; each is found by its first picture.
constexpr int kGroups[5][4] = {{2, 5, 13, 16}, {3, 6, 14, 17}, {4, 7, 15, 18}, {8, 10, 12, 19}, {9, 11, 0, 0}};
} // namespace

TForm1::TForm1()
    : MediaPlayer1("TForm1"),
      Timer1(this, 5000, true, [this] { Timer1Timer(); }),
      Timer2(this, 200, false, [this] { Timer2Timer(); }) {
  setObjectName("Form1");
  // Its caption is the program's name, as a form's is; a screen reader
  // tells the three frameless screens apart by what it is.
  setAccessibleName("Lexiquant: welcome");
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  SetDesignFont(this, "System", 13);

  Image1 = new Picture(this, ":/assets/skyline.svg");
  Image1->setObjectName("Image1");
  Place(Image1, 104, 36, 377, 321);
  Image1->setAccessibleName("City skyline at night");
  On(Image1, &Picture::clicked, [this] { Image1Click(); });

  int n = 3;
  auto makeLetter = [&](const Letter& l, int px, int height) {
    auto* label = new Label(this, l.text);
    label->setObjectName(QString("Label%1").arg(n));
    SetDesignFont(label, "Times New Roman", px, true);
    SetTextColor(label, Qt::white);
    // Centred in their cells, so narrow and wide letters keep an even pitch.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->hide(); // spelled out by the reveal tick
    Place(label, l.left, l.top, px + 2, height);
    Letters[size_t(n - 3)] = label;
    ++n;
  };
  for (const Letter& l : kWelcome)
    makeLetter(l, 29, 32);
  for (const Letter& l : kName)
    makeLetter(l, 37, 42);
  // Read as two words, by their first letters, which the reveal shows first.
  auto readAsWord = [this](int first, int last, const QString& word) {
    LabelN(first)->setAccessibleName(word);
    for (int i = first + 1; i <= last; ++i)
      ReadAsPartOf(LabelN(i), LabelN(first));
  };
  readAsWord(3, 9, "Welcome");
  readAsWord(10, 18, "Lexiquant");

  for (const Star& s : kStars) {
    const bool designA = s.image <= 11;
    auto* star = new Picture(this, designA ? ":/assets/star_a.svg" : ":/assets/star_b.svg");
    star->setObjectName(QString("Image%1").arg(s.image));
    star->hide();
    LeaveOutOfReading(star);
    if (designA)
      Place(star, s.left, s.top, 17, 16);
    else
      Place(star, s.left, s.top, 21, 20);
    Stars[size_t(s.image - 2)] = star;
  }
}

void TForm1::FormActivate() {
  Timer2.SetEnabled(true);
  MediaPlayer1.PlayCue("welcome.wav");
}

void TForm1::Timer2Timer() {
  // One more letter of each word per tick, before the stars.
  for (int i = 3; i <= 9; ++i)
    if (!LabelN(i)->isVisibleTo(this)) {
      LabelN(i)->show();
      break;
    }
  for (int i = 10; i <= 18; ++i)
    if (!LabelN(i)->isVisibleTo(this)) {
      LabelN(i)->show();
      break;
    }
  for (const auto& group : kGroups) {
    if (ImageN(group[0])->isVisibleTo(this))
      continue;
    for (int image : group)
      if (image)
        ImageN(image)->show();
    break;
  }
}

void TForm1::HandOver() {
  Timer1.SetInterval(0);
  Timer2.SetEnabled(false);
  MediaPlayer1.StopCue();
  Form* menu = Screens::Create("TBeginMenu");
  menu->Show();
}

void TForm1::FormClick() { HandOver(); }
void TForm1::Image1Click() { HandOver(); }
void TForm1::Timer1Timer() { HandOver(); }

} // namespace lq
