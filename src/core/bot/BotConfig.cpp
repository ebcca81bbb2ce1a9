/*
 * Holds two constant tables of first names and draws one of them at random for the computer
 * opponent. The draw picks a table by the gender flag, asks the caller's generator for an index
 * within that table's length, and returns the entry found there. Callers can also walk a whole
 * table through a span. The tables are compile-time constants and no other state is kept, so no
 * call has to come before another and the outcome depends only on the flag and the generator.
 */
#include "core/bot/BotConfig.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Tesk {
namespace {

// The texts are UTF-8: several names carry letters outside ASCII, so the display font must
// cover them.
constexpr std::string_view s_botNamesMale[] = {
    "Ahmet",     "Antonio", "Andy",      "Alfred",    "Adnan",      "Alpay",     "Abram",
    "Abel",      "Aaron",   "Adam",      "Aditya",    "Adrian",     "Ahmad",     "Aidan",
    "Akira",     "Alan",    "Albert",    "Alejandro", "Alessandro", "Alex",      "Ali",
    "Alper",     "Amir",    "Anders",    "Andre",     "Angelo",     "Anil",      "Anton",
    "Arda",      "Arjun",   "Armand",    "Arthur",    "Arvid",      "Axel",      "Aydın",
    "Baran",     "Barış",   "Bastien",   "Ben",       "Benedikt",   "Benjamin",  "Bernard",
    "Björn",     "Blake",   "Bora",      "Boris",     "Brandon",    "Bruce",     "Bruce",
    "Bruno",     "Buğra",   "Burak",     "Cabbar",    "Cabbar",     "Caleb",     "Can",
    "Carl",      "Carlos",  "Cem",       "Cenk",      "Charles",    "Christian", "Cihan",
    "Claude",    "Connor",  "Cristiano", "Daniel",    "Dante",      "Dario",     "Darius",
    "David",     "Deniz",   "Dev",       "Diego",     "Dieter",     "Dominic",   "Dylan",
    "Edgar",     "Eduardo", "Efe",       "Egon",      "Einar",      "Elias",     "Emil",
    "Emir",      "Emre",    "Enrique",   "Enzo",      "Ercan",      "Eren",      "Eric",
    "Eric",      "Erik",    "Erling",    "Ethan",     "Étienne",    "Evan",      "Fabian",
    "Fabio",     "Fatih",   "Federico",  "Felix",     "Fernando",   "Filippo",   "Finn",
    "Fırat",     "Florian", "Francesco", "François",  "Frank",      "Franz",     "Fredrik",
    "Friedrich", "Gabriel", "Gaurav",    "Georg",     "George",     "Gerard",    "Gerard",
    "Gian",      "Gian",    "Giorgio",   "Giovanni",  "Gökhan",     "Gonzalo",   "Gordon",
    "Gunnar",    "Gustav",  "Gustavo",   "Hakan",     "Halil",      "Hans",      "Harald",
    "Harry",     "Hasan",   "Hector",    "Heinrich",  "Henrik",     "Henry",     "Hugo",
    "Hüseyin",   "Ian",     "Ibrahim",   "Igor",      "İlker",      "Ismael",    "Ivan",
    "Jack",      "Jacob",   "Jacques",   "Jaime",     "James",      "Jan",       "Javier",
    "Jean",      "Jens",    "Jesper",    "Joaquín",   "Johan",      "John",      "Jonas",
    "Jonathan",  "Jorge",   "José",      "Juan",      "Julian",     "Jürgen",    "Kaan",
    "Kai",       "Karan",   "Karl",      "Kemal",     "Kerem",      "Kevin",     "Klaus",
    "Kristian",  "Kunal",   "Lars",      "Leif",      "Lennart",    "Leon",      "Leonardo",
    "Levent",    "Liam",    "Lorenzo",   "Louis",     "Luca",       "Lucas",     "Ludwig",
    "Luis",      "Lukas",   "Magnus",    "Mahmut",    "Manuel",     "Marcel",    "Marco",
    "Marcus",    "Mario",   "Mark",      "Martin",    "Mateo",      "Matteo",    "Matthias",
    "Max",       "Mehmet",  "Michael",   "Miguel",    "Mikael",     "Murat",     "Mustafa",
    "Nathan",    "Neil",    "Nicolas",   "Nikhil",    "Niklas",     "Nils",      "Noah",
    "Odin",      "Oğuz",    "Olaf",      "Oliver",    "Omar",       "Ömer",      "Oscar",
    "Oskar",     "Osman",   "Otto",      "Pablo",     "Paolo",      "Patrick",   "Paul",
    "Paul",      "Pedro",   "Pedro",     "Peter",     "Philippe",   "Pierre",    "Pranav",
    "Rafael",    "Rahul",   "Raj",       "Ramón",     "Raoul",      "Raúl",      "Ravi",
    "Raymond",   "René",    "Ricardo",   "Richard",   "Robert",     "Roberto",   "Rohan",
    "Roland",    "Rüdiger", "Ryan",      "Salvatore", "Samuel",     "Sanjay",    "Santiago",
    "Sebastian", "Selim",   "Sergio",    "Serkan",    "Simon",      "Sören",     "Stefan",
    "Sven",      "Tarık",   "Thomas",    "Tiago",     "Tobias",     "Tolga",     "Tom",
    "Tomás",     "Ulrich",  "Umut",      "Uwe",       "Vasco",      "Vihaan",    "Vikram",
    "Viktor",    "Vincent", "Volkan",    "Walter",    "Werner",     "Wilhelm",   "William",
    "Xavier",    "Yannick", "Yasin",     "Yiğit",     "Yusuf",      "Yves",      "Zach",
    "Zafer",     "Ziya",    "Gogh",      "Vinci",     "Dali",       "Kazo",      "Shakiro"};

// Position in this list is what a draw selects, so inserting or moving a name changes which name a
// given index yields. The list is not sorted throughout: "Anna" and "April" stand before "Aadya",
// and "Caramel" ends it, so a lookup must scan rather than bisect. "Emily" stands both among the E
// names and near the end, which gives it 2 chances in 287 instead of 1.
constexpr std::string_view s_botNamesFemale[] = {
    "Anna",      "April",     "Aadya",    "Arna",      "Arya",      "Abbie",    "Ada",
    "Adara",     "Addie",     "Adele",    "Abigail",   "Adriana",   "Agathe",   "Agnes",
    "Aisha",     "Alba",      "Alessia",  "Alice",     "Alicia",    "Alina",    "Alva",
    "Amaia",     "Amara",     "Ambra",    "Amelia",    "Anaïs",     "Ananya",   "Andrea",
    "Ángela",    "Anika",     "Astrid",   "Asya",      "Audrey",    "Aurora",   "Ava",
    "Ayla",      "Aylin",     "Ayşe",     "Başak",     "Beatrice",  "Beatriz",  "Belén",
    "Bella",     "Berfin",    "Berit",    "Bianca",    "Birgit",    "Bonnie",   "Brigitte",
    "Britta",    "Büşra",     "Camille",  "Carina",    "Carla",     "Carmen",   "Carolina",
    "Caroline",  "Cassandra", "Catalina", "Cecilia",   "Celeste",   "Céline",   "Cemre",
    "Chantal",   "Charlotte", "Chiara",   "Chloé",     "Claire",    "Clara",    "Claudia",
    "Colette",   "Cristina",  "Dagny",    "Daisy",     "Damla",     "Dana",     "Daniela",
    "Deepika",   "Defne",     "Derya",    "Diana",     "Dilara",    "Dilek",    "Divya",
    "Dolores",   "Duygu",     "Ebba",     "Ebru",      "Ece",       "Edith",    "Elena",
    "Eleonora",  "Elif",      "Elin",     "Elisa",     "Elise",     "Eliza",    "Eliza",
    "Ella",      "Elsa",      "Elvira",   "Emel",      "Emilia",    "Emily",    "Emine",
    "Emma",      "Erika",     "Esra",     "Estelle",   "Esther",    "Eva",      "Evelyn",
    "Eylül",     "Fabienne",  "Fatma",    "Federica",  "Felicity",  "Filiz",    "Fiona",
    "Francesca", "Freja",     "Frida",    "Gabriela",  "Gabrielle", "Gaia",     "Gemma",
    "Giada",     "Giulia",    "Gizem",    "Grace",     "Greta",     "Gül",      "Gunilla",
    "Hande",     "Hanna",     "Harper",   "Hatice",    "Hazal",     "Heidi",    "Helena",
    "Helga",     "Hilal",     "Hilde",    "Ida",       "Ilaria",    "Ilse",     "Ines",
    "Ingrid",    "Irene",     "Irmak",    "Isabel",    "Isabella",  "Isadora",  "Isla",
    "Ivy",       "Jade",      "Jana",     "Jasmine",   "Jennifer",  "Jessica",  "Johanna",
    "Josefina",  "Julia",     "Juliette", "Karin",     "Katarina",  "Kavya",    "Kerstin",
    "Kiran",     "Lakshmi",   "Lara",     "Laura",     "Léa",       "Leila",    "Lena",
    "Leonie",    "Letizia",   "Lia",      "Lily",      "Lina",      "Linnea",   "Liv",
    "Lorena",    "Louise",    "Lucía",    "Lucie",     "Lucy",      "Luisa",    "Madeleine",
    "Magdalena", "Maite",     "Maja",     "Manon",     "Margot",    "María",    "Mariana",
    "Marie",     "Marisol",   "Marta",    "Mathilde",  "Matilde",   "Maya",     "Meera",
    "Melek",     "Melis",     "Merve",    "Mette",     "Mia",       "Michelle", "Mila",
    "Mira",      "Mónica",    "Monika",   "Nadia",     "Naomi",     "Natalia",  "Nathalie",
    "Nazlı",     "Neha",      "Nerea",    "Nina",      "Noémie",    "Nora",     "Nur",
    "Olivia",    "Ophélie",   "Özge",     "Paula",     "Pauline",   "Penelope", "Pilar",
    "Pınar",     "Pooja",     "Priya",    "Rachel",    "Rebecca",   "Renata",   "Riya",
    "Rocío",     "Rosa",      "Rose",     "Rose",      "Saanvi",    "Sabine",   "Sanna",
    "Sara",      "Sara",      "Seda",     "Selin",     "Serena",    "Sevgi",    "Shreya",
    "Sigrid",    "Silvia",    "Simone",   "Sinem",     "Siri",      "Sofía",    "Solveig",
    "Stella",    "Şule",      "Susanne",  "Sylvie",    "Tanvi",     "Tessa",    "Thea",
    "Tuğçe",     "Tülin",     "Ursula",   "Valentina", "Valeria",   "Vera",     "Veronica",
    "Victoria",  "Vittoria",  "Ximena",   "Yağmur",    "Yasemin",   "Ylva",     "Zara",
    "Zehra",     "Zoé",       "Zeynep",   "Sophia",    "Kaylee",    "Emily",    "Caramel"};

// The HUD and the saved opponents expect these list lengths; catch a name lost in an edit.
static_assert(std::size(s_botNamesMale) == 301);
// Both checks run at compile time and compare only the number of entries. A dropped comma is
// caught because C++ joins neighbouring string literals: "Ada" "Adara" would become the single
// entry "AdaAdara" and leave 286. Swapping or respelling names keeps the count and passes. An
// intended change of length has to update the number here as well.
static_assert(std::size(s_botNamesFemale) == 287);

}  // namespace

// The span refers to the static array itself, so nothing is copied and it stays valid for the
// whole run of the program. Its length comes from the array type, which means it follows the table
// without a separate constant.
std::span<const std::string_view> BotConfig::MaleNames() {
    return s_botNamesMale;
}

std::span<const std::string_view> BotConfig::FemaleNames() {
    // The views point at string literals, so they too outlive any caller. Their size() counts
    // bytes, not letters: "Zoé" has three letters but takes four bytes in UTF-8, which matters to
    // code that truncates or measures a name.
    return s_botNamesFemale;
}

// Each call makes one request to the caller's generator, and nothing remembers earlier results, so
// two calls in a row can return the same name. A caller that needs distinct opponents has to
// compare and draw again.
std::string_view BotConfig::GetNameByGender(bool male, Random& random) {
    // The list is chosen before the draw because the lengths differ: indices 287 to 300 exist only
    // in the male list, so the bound must come from the list that is then indexed.
    const std::span<const std::string_view> names = male ? MaleNames() : FemaleNames();
    // The upper bound passed is the length itself, so this relies on Range leaving that bound out:
    // for the male list the results must be 0 to 300, since 301 would be one past the end. The
    // lengths fit easily in int32_t, and the fixed non-zero counts asserted above mean the range
    // is not empty.
    const int32_t index = random.Range(0, static_cast<int32_t>(names.size()));
    // The span does not promise a bounds check, so the index must already be in range; a negative
    // one would turn into a huge unsigned value in this cast. Returning the view copies a pointer
    // and a length, not the text.
    return names[static_cast<std::size_t>(index)];
}

}  // namespace Tesk
