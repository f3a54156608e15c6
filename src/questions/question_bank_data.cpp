// The built-in question bank: 84 records and the sentinel. In question texts "^" stands for a
// double quotation mark and "@" for a comma; typed answers are upper case, options as they are
// shown.
#include "questions/question_bank.h"

namespace quelb::questions {

namespace {

// A record's five texts, as they stand in the program; the bank is made of them in one loop, so
// its first use runs a few lines of code rather than one constructor call for every text.
struct RecordTexts {
  // Copied into the record unchanged, so the "^" and "@" marks are still in the text that
  // BuiltInRecords hands out. The last row must have the sentinel's text here and no other row
  // may, or BankProblem refuses the bank.
  const char* questionText;
  // What this text means depends on the row's kind. In the octopus row the kind is "2", so "One"
  // is only option A and the right option is the next text, "Three"; in the Taj Mahal row the kind
  // is "0", so "AGRA" is itself an accepted answer.
  const char* answer1;
  // A typed answer with no second form has "0" here, not a null pointer: a std::string is made
  // from each of these pointers, and making one from null is undefined.
  const char* answer2;
  // Filled from the left like the others: the Amazon row accepts "AMAZON" and "RIVER AMAZON" and
  // ends with "0". A multiple-choice row needs a real text in all three places, since each is an
  // option.
  const char* answer3;
  // Only the first character is read, so the text must not be null. A character outside '1' to
  // '3', or an empty text, raises no error and makes the row a typed answer, so a mistyped digit
  // turns a multiple choice into a typed question.
  const char* kind;  // the kind's digit (RecordKind)
};

}  // namespace

// The records are built on the first call and kept in a function-local static, which the language
// initialises once even if several threads arrive together; later calls only return a view of the
// same vector. The span has 85 elements, 84 questions and the sentinel, which is why callers that
// count questions take one off. The order of the rows matters beyond the game: RecordAnswerChecks
// names a record by its position from 1, so a row put in or taken out in the middle shifts the
// position of those after it.
std::span<const QuestionRecord> BuiltInRecords() {
  // clang-format off
  static constexpr RecordTexts kTexts[] = {
      {"Who was the first woman to win a Nobel Prize?", "Marie Curie", "Bertha von Suttner", "Selma Lagerlof", "1"},
      {"^Macbeth^ is a tragedy by which playwright from Stratford-upon-Avon?", "SHAKESPEARE", "WILLIAM SHAKESPEARE", "0", "0"},
      {"Which of these was first invented in China?", "The telescope", "The steam engine", "Gunpowder", "3"},
      {"Which ocean's name means ^peaceful^?", "PACIFIC", "0", "0", "0"},
      {"How many hearts does an octopus have?", "One", "Three", "Eight", "2"},
      {"Which 1939 film musical follows Dorothy along a yellow brick road?", "WIZARD OF OZ", "0", "0", "0"},
      {"In which country are the ancient pyramids of Giza?", "Egypt", "Mexico", "Peru", "1"},
      {"^Eureka!^ cried which Greek thinker in his bath, as the story goes?", "ARCHIMEDES", "0", "0", "0"},
      {"What is the capital city of Australia?", "Sydney", "Melbourne", "Canberra", "3"},
      {"Which country won the men's football World Cup in 2018?", "FRANCE", "0", "0", "0"},
      {"The sitar is a stringed instrument from which country?", "Japan", "India", "Indonesia", "2"},
      {"Who painted the ceiling of the Sistine Chapel in Vatican City?", "MICHELANGELO", "MICHAEL ANGELO", "BUONARROTI", "0"},
      {"Which river@ the largest in the world by the volume of water it carries, reaches the sea in Brazil?", "AMAZON", "RIVER AMAZON", "0", "0"},
      {"^Veni, vidi, vici^ is a boast credited to which Roman general?", "JULIUS CAESAR", "CAESAR", "GAIUS JULIUS CAESAR", "0"},
      {"Which is the smallest bone in the human body?", "Anvil", "Hammer", "Stirrup", "3"},
      {"What is the largest living bird in the world?", "OSTRICH", "0", "0", "0"},
      {"In which year did South Sudan become independent?", "2005", "2011", "2016", "2"},
      {"In which present-day country was the Buddha born?", "NEPAL", "0", "0", "0"},
      {"Which language has the most native speakers?", "Mandarin Chinese", "English", "Spanish", "1"},
      {"Nelson Mandela was elected president of which country in 1994?", "SOUTH AFRICA", "0", "0", "0"},
      {"^One Hundred Years of Solitude^ is a novel by which Colombian writer?", "GARCIA MARQUEZ", "MARQUEZ", "GABRIEL GARCIA", "0"},
      {"Which organ of the human body makes insulin?", "PANCREAS", "0", "0", "0"},
      {"Which organ of the human body is inflamed in hepatitis?", "LIVER", "0", "0", "0"},
      {"^Sakura^ is the Japanese name for the blossom of which tree?", "CHERRY", "0", "0", "0"},
      {"Which continent has the most countries?", "Asia", "Europe", "Africa", "3"},
      {"Who was the sun god of ancient Egypt?", "Ra", "Anubis", "Osiris", "1"},
      {"Which self-governing country was the first to let women vote, in 1893?", "Australia", "New Zealand", "Finland", "2"},
      {"One of the Seven Wonders of the Ancient World stood by the harbour of Rhodes. What was it?", "A lighthouse", "A temple", "A giant statue", "3"},
      {"Who became India's first woman prime minister, in 1966?", "Indira Gandhi", "Sonia Gandhi", "Pratibha Patil", "1"},
      {"^Spirited Away^ was made by which animation studio?", "Pixar", "Studio Ghibli", "Aardman", "2"},
      {"Who was the first woman to fly solo across the Atlantic?", "Bessie Coleman", "Harriet Quimby", "Amelia Earhart", "3"},
      {"Which of these animals is a marsupial?", "Otter", "Hedgehog", "Wombat", "3"},
      {"In which year did people first walk on the Moon?", "1965", "1969", "1972", "2"},
      {"Which long-running British TV series features the TARDIS?", "DOCTOR WHO", "DR WHO", "0", "0"},
      {"In which country does the temple of Angkor Wat stand?", "CAMBODIA", "0", "0", "0"},
      {"The Taj Mahal stands in this Indian city.  Name it.", "AGRA", "0", "0", "0"},
      {"Red@ orange@ yellow@ green@ blue and violet: which colour of the rainbow is missing from this list?", "INDIGO", "0", "0", "0"},
      {"Which part of the eye controls how much light gets in?", "Lens", "Iris", "Retina", "2"},
      {"Which space telescope was launched on Christmas Day 2021?", "Hubble", "Spitzer", "James Webb", "3"},
      {"^Don Quixote^ was written by which Spanish author?", "CERVANTES", "MIGUEL DE CERVANTES", "MIGUEL CERVANTES", "0"},
      {"In 2005 Ellen Johnson Sirleaf became the first woman elected to lead an African country. Which country?", "LIBERIA", "0", "0", "0"},
      {"Which is the highest mountain above sea level?", "Mount Everest", "K2", "Kangchenjunga", "1"},
      {"^War and Peace^ is a long novel by which Russian writer?", "TOLSTOY", "LEO TOLSTOY", "0", "0"},
      {"What was the name of the first mammal cloned from an adult cell?", "DOLLY", "0", "0", "0"},
      {"In which sport do England and Australia play for the Ashes?", "Baseball", "Cricket", "Tennis", "2"},
      {"^Fe^ is the chemical symbol of which metal?", "IRON", "0", "0", "0"},
      {"Which country gave the Statue of Liberty to the United States?", "Britain", "Spain", "France", "3"},
      {"Which planet did the Cassini space probe orbit from 2004 to 2017?", "SATURN", "0", "0", "0"},
      {"^Safari^ came into English from which East African language?", "SWAHILI", "KISWAHILI", "0", "0"},
      {"In 1687, which English scientist set out the laws of motion and of universal gravitation?", "NEWTON", "ISAAC NEWTON", "SIR ISAAC NEWTON", "0"},
      {"Which of these is not a primary colour of light?", "Red", "Yellow", "Blue", "2"},
      {"What is the capital city of Nigeria?", "ABUJA", "0", "0", "0"},
      {"What is the name for a word that reads the same backwards, like ^level^?", "PALINDROME", "0", "0", "0"},
      {"This British passenger liner, said by many to be unsinkable, struck an iceberg in the North Atlantic on the night of 14 April 1912 and sank early the next morning. What was this ship called?", "TITANIC", "RMS TITANIC", "SS TITANIC", "0"},
      {"^Panthera onca^ is the scientific name of which big cat?", "JAGUAR", "0", "0", "0"},
      {"Which city did the ancient Romans call ^Lutetia^?", "PARIS", "0", "0", "0"},
      {"Which Japanese verse form of 5-7-5 syllables holds a season word?", "HAIKU", "0", "0", "0"},
      {"In Norse myth, which god wields the hammer Mjolnir?", "THOR", "0", "0", "0"},
      {"^Algebra^ comes from a word in which language?", "ARABIC", "0", "0", "0"},
      {"Which is the closest star to the Earth?", "Sirius", "The Sun", "Polaris", "2"},
      {"Which is the longest river in Asia?", "Mekong", "Ganges", "Yangtze", "3"},
      {"Which Indian city is the home of the Hindi film industry?", "MUMBAI", "BOMBAY", "0", "0"},
      {"Which gas, seen in the light of the Sun in 1868 before it was found on Earth, makes voices ^squeaky^?", "HELIUM", "0", "0", "0"},
      {"Who was the first person to travel into space?", "Yuri Gagarin", "Neil Armstrong", "John Glenn", "1"},
      {"It is the largest hot desert in the world.  Name it.", "SAHARA", "0", "0", "0"},
      {"What do we call a scientist who studies fossils?", "PALAEONTOLOGIST", "PALEONTOLOGIST", "0", "0"},
      {"How many players does each side field in association football?", "Nine", "Eleven", "Twelve", "2"},
      {"^The Great Wave off Kanagawa^ is a print by which Japanese artist?", "HOKUSAI", "KATSUSHIKA HOKUSAI", "0", "0"},
      {"^Things Fall Apart^ is a novel by which Nigerian writer?", "ACHEBE", "CHINUA ACHEBE", "0", "0"},
      {"In the Bible, who built an ark to save the animals from the Flood?", "NOAH", "0", "0", "0"},
      {"What is the largest organ of the human body?", "Liver", "Brain", "Skin", "3"},
      {"^The Magic Flute^ is an opera by which composer?", "Mozart", "Verdi", "Wagner", "1"},
      {"It is the coldest, windiest and driest continent.  Name it.", "ANTARCTICA", "0", "0", "0"},
      {"Capoeira, a martial art mixed with dance, began in which country?", "BRAZIL", "0", "0", "0"},
      {"^Aurora borealis^ is the Latin name for which display in the sky?", "NORTHERN LIGHTS", "0", "0", "0"},
      {"In which city does the International Court of Justice sit?", "Geneva", "The Hague", "Brussels", "2"},
      {"^Moonlight Sonata^ is the nickname of a piano sonata by which composer?", "BEETHOVEN", "LUDWIG VAN BEETHOVEN", "0", "0"},
      {"Which elephant-headed Hindu god is known as the remover of obstacles?", "GANESH", "GANAPATI", "LORD GANESH", "0"},
      {"The Burj Khalifa tower stands in which city?", "Doha", "Riyadh", "Dubai", "3"},
      {"Which African capital's name is Maasai for ^cool water^?", "NAIROBI", "0", "0", "0"},
      {"Which leader united the Mongol tribes in 1206 and built an empire?", "GENGHIS KHAN", "CHINGGIS KHAN", "TEMUJIN", "0"},
      {"Which Inca citadel, high in the Andes of Peru, has a name that means ^old mountain^ in Quechua?", "MACHU PICCHU", "0", "0", "0"},
      {"The Komodo dragon lives on a few islands of Indonesia.  What kind of animal is it?", "LIZARD", "MONITOR LIZARD", "REPTILE", "0"},
      {"In which sport might a player score with a ^slam dunk^?", "BASKETBALL", "0", "0", "0"},
      {"STOP", "0", "0", "0", "0"},
  };
  // clang-format on
  static const std::vector<QuestionRecord> kRecords = [] {
    // Filled inside a lambda so that the finished vector can be const: nothing can add to it or
    // change a record afterwards, which keeps the spans already handed out valid. If an allocation
    // throws here, the static counts as not initialised and the next call builds it afresh.
    std::vector<QuestionRecord> made;
    // The size comes from the table itself, sentinel included, so a new row needs no number
    // changed here. With room for all 85 records at once, push_back does not have to move the
    // records already made to a larger block.
    made.reserve(std::size(kTexts));
    // One pass from first to last keeps the table's order, so the "STOP" row ends up as back(),
    // where BankProblem looks for it and where QuestionBank stays once it has read everything.
    for (const RecordTexts& texts : kTexts) {
      // The braces fill QuestionRecord by position, not by name. The four texts have the same
      // type, so changing their order here or in either struct would still compile but mix up
      // questions and answers. Each text is copied into a std::string the record owns. The kind
      // goes from digit to enum: "3" gives '3' - '0' = 3, kOptionC, while "0" gives kTypedAnswer.
      // The sentinel row takes the same path and comes out equal, field by field, to what
      // SentinelRecord() returns.
      made.push_back({texts.questionText, texts.answer1, texts.answer2, texts.answer3,
                      KindOfDigit(texts.kind[0])});
    }
    // A local returned by name is moved or built in place, so the strings are not copied a second
    // time on the way into kRecords.
    return made;
  }();
  // The vector converts to a span, a pointer and a length, without copying a record. As kRecords
  // lasts until the program's static objects are destroyed, a caller may keep the span through a
  // whole game, unlike the span of an opened pack, which QuestionPacks has to keep alive through
  // playing_.
  return kRecords;
}

}  // namespace quelb::questions
