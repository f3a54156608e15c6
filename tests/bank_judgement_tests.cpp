// The built-in bank as the judge sees it: for every typed-answer record, the forms of the right
// answer that a player would type are accepted and the likely mistakes are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/typed_answer.h"
#include "questions/question_bank.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"

namespace quelb {
namespace {

struct JudgementRow {
  int record;               // position in the bank, from 1
  const char* firstAnswer;  // the record's first accepted answer: keeps the row on its record
  std::vector<std::string> right;  // as a player types them: judged correct
  std::vector<std::string> wrong;  // plausible mistakes: judged wrong
};

// clang-format off
const std::vector<JudgementRow> kRows = {
    {2, "SHAKESPEARE", {"Shakespeare", "William Shakespeare", "shakespear", "shakspeare"},
        {"Marlowe", "Christopher Marlowe", "Ben Jonson", "Chaucer", "Sheridan"}},
    {4, "PACIFIC", {"Pacific", "the Pacific", "Pacific Ocean"},
        {"Atlantic", "Indian", "Arctic", "Southern"}},
    {6, "WIZARD OF OZ", {"The Wizard of Oz", "wizard of oz", "the wizzard of oz"},
        {"Wicked", "Gone with the Wind", "Alice in Wonderland", "The Sound of Music", "Mary Poppins"}},
    {8, "ARCHIMEDES", {"Archimedes", "archimides", "Archimedes of Syracuse"},
        {"Aristotle", "Pythagoras", "Plato", "Socrates", "Euclid", "Aristarchus"}},
    {10, "DIAMOND", {"diamond", "diamonds", "a diamond"},
        {"quartz", "corundum", "ruby", "topaz", "granite", "dolomite"}},
    {12, "MICHELANGELO", {"Michelangelo", "Michael Angelo", "Michaelangelo", "Michelangelo Buonarroti",
                          "Buonarroti"},
        {"Raphael", "Leonardo", "Leonardo da Vinci", "da Vinci", "Botticelli", "Bernini", "Giotto"}},
    {13, "AMAZON", {"Amazon", "the Amazon", "Amazon River", "River Amazon", "the river Amazon"},
        {"Orinoco", "Parana", "Nile", "Congo", "Sao Francisco"}},
    {14, "JULIUS CAESAR", {"Julius Caesar", "Caesar", "Gaius Julius Caesar", "Julius Ceasar", "Julius Ceaser"},
        {"Augustus", "Pompey", "Nero", "Mark Antony", "Claudius", "Caligula", "Cicero", "Constantine"}},
    {16, "OSTRICH", {"ostrich", "the ostrich", "ostriches", "ostritch"},
        {"emu", "cassowary", "albatross", "condor", "rhea", "penguin", "emperor penguin"}},
    {18, "NEPAL", {"Nepal"},
        {"India", "Tibet", "China", "Bhutan", "Sri Lanka", "Thailand"}},
    {20, "SOUTH AFRICA", {"South Africa", "south afrika"},
        {"Zimbabwe", "Namibia", "Kenya", "Botswana", "Somalia", "South Sudan"}},
    {21, "GARCIA MARQUEZ", {"Garcia Marquez", "Gabriel Garcia Marquez", "Marquez", "Gabriel Marquez",
                            "Garcia Marques"},
        {"Borges", "Neruda", "Pablo Neruda", "Isabel Allende", "Vargas Llosa", "Paulo Coelho",
         "Gabriela Mistral", "Cortazar"}},
    {22, "PANCREAS", {"pancreas", "the pancreas", "pancrease"},
        {"liver", "kidneys", "spleen", "pituitary", "parathyroid", "gall bladder", "thyroid"}},
    {23, "LIVER", {"liver", "the liver"},
        {"lungs", "kidneys", "heart", "large intestine", "lymph nodes", "pancreas", "spleen"}},
    {24, "CHERRY", {"cherry", "cherry tree", "the cherry", "cherry blossom", "cherries"},
        {"plum", "peach", "almond", "chestnut", "magnolia", "camellia", "apple"}},
    {34, "DOCTOR WHO", {"Doctor Who", "Dr Who", "Dr. Who"},
        {"Star Trek", "Torchwood", "Red Dwarf", "Blakes 7", "Quantum Leap", "The Time Tunnel"}},
    {35, "CAMBODIA", {"Cambodia", "Cambodja"},
        {"Thailand", "Laos", "Vietnam", "Myanmar", "Burma", "Indonesia", "China", "India"}},
    {36, "AGRA", {"Agra"},
        {"Delhi", "New Delhi", "Jaipur", "Lucknow", "Mumbai", "Amritsar", "Ahmedabad", "Allahabad"}},
    {37, "INDIGO", {"indigo"},
        {"purple", "pink", "cyan", "turquoise", "magenta", "white"}},
    {40, "CERVANTES", {"Cervantes", "Miguel de Cervantes", "Miguel Cervantes", "Miguel de Cervantes Saavedra",
                       "Cervantez", "Servantes"},
        {"Lope de Vega", "Lorca", "Calderon", "Cortazar", "Unamuno", "Quevedo"}},
    {41, "EDISON", {"Edison", "Thomas Edison", "Thomas Alva Edison", "Eddison"},
        {"Bell", "Alexander Graham Bell", "Tesla", "Nikola Tesla", "Marconi", "Berliner", "Emile Berliner"}},
    {43, "TOLSTOY", {"Tolstoy", "Leo Tolstoy", "Tolstoi", "Lev Tolstoy", "Leo Tolstoi"},
        {"Dostoevsky", "Dostoyevsky", "Chekhov", "Pushkin", "Turgenev", "Gogol", "Tolkien"}},
    {44, "AVOCADO", {"avocado", "avocados", "avacado", "avocado pear"},
        {"tomato", "lime", "chilli", "onion", "artichoke", "almond", "aubergine"}},
    {46, "IRON", {"iron"},
        {"lead", "tin", "fluorine", "indium", "iridium", "silver", "gold"}},
    {48, "EQUATOR", {"equator", "the equator"},
        {"Tropic of Cancer", "meridian", "prime meridian", "ecliptic", "equinox", "Greenwich meridian"}},
    {49, "SWAHILI", {"Swahili", "Kiswahili", "Swahilli"},
        {"Somali", "Amharic", "Zulu", "Maasai", "Arabic", "Kikuyu", "Hindi"}},
    {50, "NEWTON", {"Newton", "Isaac Newton", "Sir Isaac Newton", "Issac Newton"},
        {"Galileo", "Einstein", "Kepler", "Hooke", "Robert Hooke", "Halley", "Leibniz"}},
    {52, "ABUJA", {"Abuja"},
        {"Lagos", "Kano", "Ibadan", "Accra", "Addis Ababa", "Abidjan", "Port Harcourt"}},
    {53, "PALINDROME", {"palindrome", "palindromes", "pallindrome", "a palindrome"},
        {"anagram", "acronym", "homonym", "pangram", "paradox", "palimpsest", "oxymoron"}},
    {54, "TITANIC", {"Titanic", "the Titanic", "RMS Titanic"},
        {"Lusitania", "Olympic", "Britannic", "Queen Mary", "Carpathia", "Andrea Doria"}},
    {55, "LION", {"lion", "lions", "lioness", "the lion"},
        {"leopard", "tiger", "jaguar", "cheetah", "lynx", "puma", "panther"}},
    {56, "PARIS", {"Paris"},
        {"Lyon", "Marseille", "London", "Prague", "Porto", "Pamplona", "Reims"}},
    {57, "HAIKU", {"haiku", "haikus", "hokku"},
        {"tanka", "sonnet", "limerick", "renga", "ode", "ballad"}},
    {58, "THOR", {"Thor"},
        {"Odin", "Loki", "Tyr", "Freyr", "Heimdall", "Baldur"}},
    {59, "ARABIC", {"Arabic", "Arab"},
        {"Greek", "Latin", "Persian", "Hebrew", "Aramaic", "Sanskrit", "Turkish"}},
    {62, "MUMBAI", {"Mumbai", "Bombay"},
        {"Delhi", "New Delhi", "Kolkata", "Calcutta", "Chennai", "Madras", "Hyderabad", "Bangalore"}},
    {63, "HELIUM", {"helium"},
        {"hydrogen", "neon", "argon", "oxygen", "solarium", "radon"}},
    {65, "SAHARA", {"Sahara", "the Sahara", "Sahara Desert"},
        {"Gobi", "Kalahari", "Arabian", "Sonoran", "Atacama", "Namib", "Syrian"}},
    {66, "PALAEONTOLOGIST", {"palaeontologist", "paleontologist", "paleontoligist", "palaentologist"},
        {"archaeologist", "geologist", "anthropologist", "paleobotanist", "zoologist"}},
    {68, "HOKUSAI", {"Hokusai", "Katsushika Hokusai"},
        {"Hiroshige", "Utagawa Hiroshige", "Utamaro", "Sesshu", "Kuniyoshi"}},
    {69, "ACHEBE", {"Achebe", "Chinua Achebe", "Chinua Achibe"},
        {"Soyinka", "Wole Soyinka", "Adichie", "Chimamanda Adichie", "Ngugi", "Ben Okri"}},
    {70, "NOAH", {"Noah", "Noahs ark"},
        {"Moses", "Abraham", "Adam", "Jonah", "Nimrod", "Lot"}},
    {73, "ANTARCTICA", {"Antarctica", "Antartica", "the Antarctic"},
        {"Arctic", "Asia", "Australia", "Greenland", "Siberia"}},
    {74, "BRAZIL", {"Brazil", "Brasil"},
        {"Angola", "Portugal", "Cuba", "Bolivia", "Barbados", "Nigeria", "Argentina"}},
    {75, "NORTHERN LIGHTS", {"northern lights", "the Northern Lights", "northen lights"},
        {"southern lights", "rainbow", "North Star", "Milky Way", "aurora australis", "shooting stars"}},
    {77, "BEETHOVEN", {"Beethoven", "Ludwig van Beethoven", "Ludwig von Beethoven", "Bethoven"},
        {"Mozart", "Chopin", "Schubert", "Liszt", "Brahms", "Bach", "Berlioz", "Haydn"}},
    {78, "GANESH", {"Ganesh", "Ganesha", "Ganapati", "Lord Ganesh", "Lord Ganesha", "Ganesa", "Ganpati"},
        {"Hanuman", "Shiva", "Vishnu", "Krishna", "Garuda", "Kali", "Lord Shiva"}},
    {80, "NAIROBI", {"Nairobi"},
        {"Mombasa", "Dodoma", "Kampala", "Addis Ababa", "Naivasha", "Nakuru", "Kigali"}},
    {81, "GENGHIS KHAN", {"Genghis Khan", "Genghis", "Chinggis Khan", "Gengis Khan", "Temujin"},
        {"Kublai Khan", "Attila", "Tamerlane", "Timur", "Ogedei", "Batu Khan"}},
    {82, "MACHU PICCHU", {"Machu Picchu", "Machu Pichu", "Machupicchu", "Macchu Picchu"},
        {"Cusco", "Cuzco", "Chichen Itza", "Tiwanaku", "Sacsayhuaman", "Ollantaytambo", "Huayna Picchu"}},
    {83, "LIZARD", {"lizard", "a lizard", "monitor lizard", "monitor", "reptile"},
        {"crocodile", "snake", "dinosaur", "amphibian", "mammal", "iguana", "salamander", "dragon"}},
    {84, "BASKETBALL", {"basketball", "basket ball", "basket-ball"},
        {"volleyball", "netball", "baseball", "badminton", "handball", "tennis"}},
};
// clang-format on

// A headless machine and the question loop's variables: the player types once, and the text is
// compared with each accepted answer in turn until one matches exactly.
class BankJudgement : public ::testing::Test {
 protected:
  bool JudgedRight(const questions::QuestionRecord& record, const std::string& text) {
    const std::string accepted[] = {record.answer1, record.answer2, record.answer3};
    int answerCorrect = 0;
    int tryNextAnswer = 0;
    platform_.Type(text);
    platform_.Type(runtime::keys::Enter());
    std::string acceptedAnswer = accepted[0];
    answers::AskTypedAnswer(rt_, acceptedAnswer, answerCorrect, typedAnswer_, tryNextAnswer);
    rt_.DisableHotKey(runtime::HotKey::kHelp);
    for (int i = 1; i < 3 && tryNextAnswer == 1; ++i) {
      acceptedAnswer = accepted[i];
      answers::AskTypedAnswer(rt_, acceptedAnswer, answerCorrect, typedAnswer_, tryNextAnswer);
    }
    return answerCorrect == 1;
  }

  runtime::HeadlessPlatform platform_;
  runtime::Runtime rt_{platform_};
  std::string typedAnswer_;
};

TEST_F(BankJudgement, EveryTypedRecordHasARowOnItsRecord) {
  const auto records = questions::BuiltInRecords();
  size_t row = 0;
  for (int number = 1; number < static_cast<int>(records.size()); ++number) {
    const questions::QuestionRecord& record = records[number - 1];
    if (record.kind != "0") continue;
    ASSERT_LT(row, kRows.size()) << "record " << number << " has no row";
    ASSERT_EQ(kRows[row].record, number) << "the rows follow the typed records in order";
    EXPECT_EQ(record.answer1, kRows[row].firstAnswer) << "record " << number;
    ++row;
  }
  EXPECT_EQ(row, kRows.size()) << "a row for a record that is not a typed-answer record";
}

TEST_F(BankJudgement, RightFormsAreAcceptedAndLikelyMistakesAreNot) {
  const auto records = questions::BuiltInRecords();
  for (const JudgementRow& row : kRows) {
    ASSERT_LT(row.record, static_cast<int>(records.size()));
    const questions::QuestionRecord& record = records[row.record - 1];
    for (const std::string& text : row.right) {
      EXPECT_TRUE(JudgedRight(record, text))
          << "record " << row.record << " (" << row.firstAnswer << "): \"" << text << "\" is right";
    }
    for (const std::string& text : row.wrong) {
      EXPECT_FALSE(JudgedRight(record, text))
          << "record " << row.record << " (" << row.firstAnswer << "): \"" << text << "\" is wrong";
    }
  }
}

}  // namespace
}  // namespace quelb
