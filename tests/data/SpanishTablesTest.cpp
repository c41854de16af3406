// Every form of Spanish lemmas, generated from the built Spanish tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "tests/data/BuiltTables.h"

namespace {

class SpanishTables : public BuiltTables {
protected:
  void SetUp() override {
    BuiltTables::SetUp();
    LoadLanguage("Spanish", kLanguageSpanish);
  }
};

struct SLemmaCase {
  const char* lemma;
  uint8_t inflectionClass;
  const char* forms;  // one text per form, '|' between them
};

// Forms: participles (gerund, four participles, infinitive), present,
// preterite, imperfect, future, conditional, subjunctive, past subjunctive
// in -ra, imperative (negated tu form first), past subjunctive in -se.
constexpr SLemmaCase kVerbs[] = {
    {"hablar", 1,
     "hablando hablado hablada hablados habladas hablar | hablo hablas habla hablamos habláis "
     "hablan | hablé hablaste habló hablamos hablasteis hablaron | hablaba hablabas hablaba "
     "hablábamos hablabais hablaban | hablaré hablarás hablará hablaremos hablaréis hablarán | "
     "hablaría hablarías hablaría hablaríamos hablaríais hablarían | hable hables hable "
     "hablemos habléis hablen | hablara hablaras hablara habláramos hablarais hablaran | "
     "hables habla hable hablemos hablad hablen | hablase hablases hablase hablásemos "
     "hablaseis hablasen"},
    {"comer", 2,
     "comiendo comido comida comidos comidas comer | como comes come comemos coméis comen | "
     "comí comiste comió comimos comisteis comieron | comía comías comía comíamos comíais "
     "comían | comeré comerás comerá comeremos comeréis comerán | comería comerías comería "
     "comeríamos comeríais comerían | coma comas coma comamos comáis coman | comiera comieras "
     "comiera comiéramos comierais comieran | comas come coma comamos comed coman | comiese "
     "comieses comiese comiésemos comieseis comiesen"},
    {"vivir", 3,
     "viviendo vivido vivida vividos vividas vivir | vivo vives vive vivimos vivís viven | viví "
     "viviste vivió vivimos vivisteis vivieron | vivía vivías vivía vivíamos vivíais vivían | "
     "viviré vivirás vivirá viviremos viviréis vivirán | viviría vivirías viviría viviríamos "
     "viviríais vivirían | viva vivas viva vivamos viváis vivan | viviera vivieras viviera "
     "viviéramos vivierais vivieran | vivas vive viva vivamos vivid vivan | viviese vivieses "
     "viviese viviésemos vivieseis viviesen"},
    {"sacar", 4,
     "sacando sacado sacada sacados sacadas sacar | saco sacas saca sacamos sacáis sacan | "
     "saqué sacaste sacó sacamos sacasteis sacaron | sacaba sacabas sacaba sacábamos sacabais "
     "sacaban | sacaré sacarás sacará sacaremos sacaréis sacarán | sacaría sacarías sacaría "
     "sacaríamos sacaríais sacarían | saque saques saque saquemos saquéis saquen | sacara "
     "sacaras sacara sacáramos sacarais sacaran | saques saca saque saquemos sacad saquen | "
     "sacase sacases sacase sacásemos sacaseis sacasen"},
    {"llegar", 5,
     "llegando llegado llegada llegados llegadas llegar | llego llegas llega llegamos llegáis "
     "llegan | llegué llegaste llegó llegamos llegasteis llegaron | llegaba llegabas llegaba "
     "llegábamos llegabais llegaban | llegaré llegarás llegará llegaremos llegaréis llegarán | "
     "llegaría llegarías llegaría llegaríamos llegaríais llegarían | llegue llegues llegue "
     "lleguemos lleguéis lleguen | llegara llegaras llegara llegáramos llegarais llegaran | "
     "llegues llega llegue lleguemos llegad lleguen | llegase llegases llegase llegásemos "
     "llegaseis llegasen"},
    {"cruzar", 6,
     "cruzando cruzado cruzada cruzados cruzadas cruzar | cruzo cruzas cruza cruzamos cruzáis "
     "cruzan | crucé cruzaste cruzó cruzamos cruzasteis cruzaron | cruzaba cruzabas cruzaba "
     "cruzábamos cruzabais cruzaban | cruzaré cruzarás cruzará cruzaremos cruzaréis cruzarán | "
     "cruzaría cruzarías cruzaría cruzaríamos cruzaríais cruzarían | cruce cruces cruce "
     "crucemos crucéis crucen | cruzara cruzaras cruzara cruzáramos cruzarais cruzaran | "
     "cruces cruza cruce crucemos cruzad crucen | cruzase cruzases cruzase cruzásemos "
     "cruzaseis cruzasen"},
    {"pensar", 7,
     "pensando pensado pensada pensados pensadas pensar | pienso piensas piensa pensamos "
     "pensáis piensan | pensé pensaste pensó pensamos pensasteis pensaron | pensaba pensabas "
     "pensaba pensábamos pensabais pensaban | pensaré pensarás pensará pensaremos pensaréis "
     "pensarán | pensaría pensarías pensaría pensaríamos pensaríais pensarían | piense pienses "
     "piense pensemos penséis piensen | pensara pensaras pensara pensáramos pensarais pensaran "
     "| pienses piensa piense pensemos pensad piensen | pensase pensases pensase pensásemos "
     "pensaseis pensasen"},
    {"volver", 11,
     "volviendo vuelto vuelta vueltos vueltas volver | vuelvo vuelves vuelve volvemos volvéis "
     "vuelven | volví volviste volvió volvimos volvisteis volvieron | volvía volvías volvía "
     "volvíamos volvíais volvían | volveré volverás volverá volveremos volveréis volverán | "
     "volvería volverías volvería volveríamos volveríais volverían | vuelva vuelvas vuelva "
     "volvamos volváis vuelvan | volviera volvieras volviera volviéramos volvierais volvieran "
     "| vuelvas vuelve vuelva volvamos volved vuelvan | volviese volvieses volviese "
     "volviésemos volvieseis volviesen"},
    {"pedir", 12,
     "pidiendo pedido pedida pedidos pedidas pedir | pido pides pide pedimos pedís piden | pedí "
     "pediste pidió pedimos pedisteis pidieron | pedía pedías pedía pedíamos pedíais pedían | "
     "pediré pedirás pedirá pediremos pediréis pedirán | pediría pedirías pediría pediríamos "
     "pediríais pedirían | pida pidas pida pidamos pidáis pidan | pidiera pidieras pidiera "
     "pidiéramos pidierais pidieran | pidas pide pida pidamos pedid pidan | pidiese pidieses "
     "pidiese pidiésemos pidieseis pidiesen"},
    {"tener", 40,
     "teniendo tenido tenida tenidos tenidas tener | tengo tienes tiene tenemos tenéis tienen | "
     "tuve tuviste tuvo tuvimos tuvisteis tuvieron | tenía tenías tenía teníamos teníais "
     "tenían | tendré tendrás tendrá tendremos tendréis tendrán | tendría tendrías tendría "
     "tendríamos tendríais tendrían | tenga tengas tenga tengamos tengáis tengan | tuviera "
     "tuvieras tuviera tuviéramos tuvierais tuvieran | tengas ten tenga tengamos tened tengan "
     "| tuviese tuvieses tuviese tuviésemos tuvieseis tuviesen"},
    {"venir", 41,
     "viniendo venido venida venidos venidas venir | vengo vienes viene venimos venís vienen | "
     "vine viniste vino vinimos vinisteis vinieron | venía venías venía veníamos veníais "
     "venían | vendré vendrás vendrá vendremos vendréis vendrán | vendría vendrías vendría "
     "vendríamos vendríais vendrían | venga vengas venga vengamos vengáis vengan | viniera "
     "vinieras viniera viniéramos vinierais vinieran | vengas ven venga vengamos venid vengan "
     "| viniese vinieses viniese viniésemos vinieseis viniesen"},
    {"decir", 42,
     "diciendo dicho dicha dichos dichas decir | digo dices dice decimos decís dicen | dije "
     "dijiste dijo dijimos dijisteis dijeron | decía decías decía decíamos decíais decían | "
     "diré dirás dirá diremos diréis dirán | diría dirías diría diríamos diríais dirían | diga "
     "digas diga digamos digáis digan | dijera dijeras dijera dijéramos dijerais dijeran | "
     "digas di diga digamos decid digan | dijese dijeses dijese dijésemos dijeseis dijesen"},
    {"estar", 49,
     "estando estado estado estado estado estar | estoy estás está estamos estáis están | "
     "estuve estuviste estuvo estuvimos estuvisteis estuvieron | estaba estabas estaba "
     "estábamos estabais estaban | estaré estarás estará estaremos estaréis estarán | estaría "
     "estarías estaría estaríamos estaríais estarían | esté estés esté estemos estéis estén | "
     "estuviera estuvieras estuviera estuviéramos estuvierais estuvieran | estés está esté "
     "estemos estad estén | estuviese estuvieses estuviese estuviésemos estuvieseis "
     "estuviesen"},
    {"haber", 53,
     "habiendo habido habido habido habido haber | he has ha hemos habéis han | hube hubiste "
     "hubo hubimos hubisteis hubieron | había habías había habíamos habíais habían | habré "
     "habrás habrá habremos habréis habrán | habría habrías habría habríamos habríais habrían "
     "| haya hayas haya hayamos hayáis hayan | hubiera hubieras hubiera hubiéramos hubierais "
     "hubieran | hayas he haya hayamos habed hayan | hubiese hubieses hubiese hubiésemos "
     "hubieseis hubiesen"},
    {"hacer", 55,
     "haciendo hecho hecha hechos hechas hacer | hago haces hace hacemos hacéis hacen | hice "
     "hiciste hizo hicimos hicisteis hicieron | hacía hacías hacía hacíamos hacíais hacían | "
     "haré harás hará haremos haréis harán | haría harías haría haríamos haríais harían | haga "
     "hagas haga hagamos hagáis hagan | hiciera hicieras hiciera hiciéramos hicierais "
     "hicieran | hagas haz haga hagamos haced hagan | hiciese hicieses hiciese hiciésemos "
     "hicieseis hiciesen"},
    {"poder", 57,
     "pudiendo podido podido podido podido poder | puedo puedes puede podemos podéis pueden | "
     "pude pudiste pudo pudimos pudisteis pudieron | podía podías podía podíamos podíais "
     "podían | podré podrás podrá podremos podréis podrán | podría podrías podría podríamos "
     "podríais podrían | pueda puedas pueda podamos podáis puedan | pudiera pudieras pudiera "
     "pudiéramos pudierais pudieran | puedas puede pueda podamos poded puedan | pudiese "
     "pudieses pudiese pudiésemos pudieseis pudiesen"},
    {"ser", 62,
     "siendo sido sido sido sido ser | soy eres es somos sois son | fui fuiste fue fuimos "
     "fuisteis fueron | era eras era éramos erais eran | seré serás será seremos seréis serán | "
     "sería serías sería seríamos seríais serían | sea seas sea seamos seáis sean | fuera "
     "fueras fuera fuéramos fuerais fueran | seas sé sea seamos sed sean | fuese fueses fuese "
     "fuésemos fueseis fuesen"},
    {"ir", 64,
     "yendo ido ida idos idas ir | voy vas va vamos vais van | fui fuiste fue fuimos fuisteis "
     "fueron | iba ibas iba íbamos ibais iban | iré irás irá iremos iréis irán | iría irías "
     "iría iríamos iríais irían | vaya vayas vaya vayamos vayáis vayan | fuera fueras fuera "
     "fuéramos fuerais fueran | vayas ve vaya vamos id vayan | fuese fueses fuese fuésemos "
     "fueseis fuesen"},
};

// The forms that tell the other verb classes apart, and compounds that
// share a class through its suffix patterns.
struct SFormCase {
  const char* lemma;
  uint8_t inflectionClass;
  uint8_t form;
  const char* subForms;
};

constexpr SFormCase kVerbForms[] = {
    {"deber", 2, 2, "debo debes debe debemos debéis deben"},
    {"entender", 8, 2, "entiendo entiendes entiende entendemos entendéis entienden"},
    {"entender", 8, 7, "entienda entiendas entienda entendamos entendáis entiendan"},
    {"entender", 8, 9, "entiendas entiende entienda entendamos entended entiendan"},
    {"contar", 9, 2, "cuento cuentas cuenta contamos contáis cuentan"},
    {"contar", 9, 7, "cuente cuentes cuente contemos contéis cuenten"},
    {"mover", 10, 2, "muevo mueves mueve movemos movéis mueven"},
    {"mover", 10, 1, "moviendo movido movida movidos movidas mover"},
    {"devolver", 11, 1, "devolviendo devuelto devuelta devueltos devueltas devolver"},
    {"repetir", 12, 2, "repito repites repite repetimos repetís repiten"},
    {"sentir", 13, 1, "sintiendo sentido sentida sentidos sentidas sentir"},
    {"sentir", 13, 2, "siento sientes siente sentimos sentís sienten"},
    {"sentir", 13, 3, "sentí sentiste sintió sentimos sentisteis sintieron"},
    {"sentir", 13, 7, "sienta sientas sienta sintamos sintáis sientan"},
    {"preferir", 13, 2, "prefiero prefieres prefiere preferimos preferís prefieren"},
    {"dormir", 14, 1, "durmiendo dormido dormida dormidos dormidas dormir"},
    {"dormir", 14, 2, "duermo duermes duerme dormimos dormís duermen"},
    {"dormir", 14, 3, "dormí dormiste durmió dormimos dormisteis durmieron"},
    {"dormir", 14, 7, "duerma duermas duerma durmamos durmáis duerman"},
    {"jugar", 15, 2, "juego juegas juega jugamos jugáis juegan"},
    {"jugar", 15, 3, "jugué jugaste jugó jugamos jugasteis jugaron"},
    {"jugar", 15, 7, "juegue juegues juegue juguemos juguéis jueguen"},
    {"empezar", 16, 2, "empiezo empiezas empieza empezamos empezáis empiezan"},
    {"empezar", 16, 3, "empecé empezaste empezó empezamos empezasteis empezaron"},
    {"empezar", 16, 7, "empiece empieces empiece empecemos empecéis empiecen"},
    {"coger", 17, 2, "cojo coges coge cogemos cogéis cogen"},
    {"coger", 17, 7, "coja cojas coja cojamos cojáis cojan"},
    {"dirigir", 18, 2, "dirijo diriges dirige dirigimos dirigís dirigen"},
    {"conocer", 19, 2, "conozco conoces conoce conocemos conocéis conocen"},
    {"conocer", 19, 7, "conozca conozcas conozca conozcamos conozcáis conozcan"},
    {"construir", 20, 1, "construyendo construido construida construidos construidas construir"},
    {"construir", 20, 2, "construyo construyes construye construimos construís construyen"},
    {"construir", 20, 3, "construí construiste construyó construimos construisteis construyeron"},
    {"conducir", 21, 2, "conduzco conduces conduce conducimos conducís conducen"},
    {"conducir", 21, 3, "conduje condujiste condujo condujimos condujisteis condujeron"},
    {"seguir", 22, 1, "siguiendo seguido seguida seguidos seguidas seguir"},
    {"seguir", 22, 2, "sigo sigues sigue seguimos seguís siguen"},
    {"seguir", 22, 7, "siga sigas siga sigamos sigáis sigan"},
    {"leer", 23, 1, "leyendo leído leída leídos leídas leer"},
    {"leer", 23, 2, "leo lees lee leemos leéis leen"},
    {"leer", 23, 3, "leí leíste leyó leímos leísteis leyeron"},
    {"creer", 23, 8, "creyera creyeras creyera creyéramos creyerais creyeran"},
    {"abrir", 24, 1, "abriendo abierto abierta abiertos abiertas abrir"},
    {"abrir", 24, 3, "abrí abriste abrió abrimos abristeis abrieron"},
    {"cubrir", 24, 1, "cubriendo cubierto cubierta cubiertos cubiertas cubrir"},
    {"escribir", 25, 1, "escribiendo escrito escrita escritos escritas escribir"},
    {"describir", 25, 2, "describo describes describe describimos describís describen"},
    {"romper", 26, 1, "rompiendo roto rota rotos rotas romper"},
    {"romper", 26, 3, "rompí rompiste rompió rompimos rompisteis rompieron"},
    {"reír", 27, 1, "riendo reído reída reídos reídas reír"},
    {"reír", 27, 2, "río ríes ríe reímos reís ríen"},
    {"reír", 27, 3, "reí reíste rió reímos reísteis rieron"},
    {"sonreír", 27, 7, "sonría sonrías sonría sonriamos sonriáis sonrían"},
    {"reír", 27, 9, "rías ríe ría riamos reíd rían"},
    {"obtener", 40, 2, "obtengo obtienes obtiene obtenemos obtenéis obtienen"},
    {"obtener", 28, 2, "obtengo obtienes obtiene obtenemos obtenéis obtienen"},
    {"obtener", 28, 9, "obtengas obtén obtenga obtengamos obtened obtengan"},
    {"sostener", 28, 9, "sostengas sostén sostenga sostengamos sostened sostengan"},
    {"entretener", 28, 9, "entretengas entretén entretenga entretengamos entretened entretengan"},
    {"querer", 58, 2, "quiero quieres quiere queremos queréis quieren"},
    {"querer", 58, 3, "quise quisiste quiso quisimos quisisteis quisieron"},
    {"querer", 58, 5, "querré querrás querrá querremos querréis querrán"},
    {"querer", 58, 7, "quiera quieras quiera queramos queráis quieran"},
    {"saber", 44, 2, "sé sabes sabe sabemos sabéis saben"},
    {"saber", 44, 3, "supe supiste supo supimos supisteis supieron"},
    {"saber", 44, 7, "sepa sepas sepa sepamos sepáis sepan"},
    {"dar", 45, 2, "doy das da damos dais dan"},
    {"dar", 45, 3, "di diste dio dimos disteis dieron"},
    {"dar", 45, 7, "dé des dé demos deis den"},
    {"ver", 46, 1, "viendo visto vista vistos vistas ver"},
    {"ver", 46, 2, "veo ves ve vemos veis ven"},
    {"ver", 46, 4, "veía veías veía veíamos veíais veían"},
    {"poner", 47, 1, "poniendo puesto puesta puestos puestas poner"},
    {"poner", 47, 2, "pongo pones pone ponemos ponéis ponen"},
    {"poner", 47, 3, "puse pusiste puso pusimos pusisteis pusieron"},
    {"poner", 47, 9, "pongas pon ponga pongamos poned pongan"},
    {"salir", 48, 2, "salgo sales sale salimos salís salen"},
    {"salir", 48, 5, "saldré saldrás saldrá saldremos saldréis saldrán"},
    {"salir", 48, 9, "salgas sal salga salgamos salid salgan"},
    {"traer", 50, 1, "trayendo traído traída traídos traídas traer"},
    {"traer", 50, 3, "traje trajiste trajo trajimos trajisteis trajeron"},
    {"oír", 51, 2, "oigo oyes oye oímos oís oyen"},
    {"oír", 51, 3, "oí oíste oyó oímos oísteis oyeron"},
    {"caer", 52, 3, "caí caíste cayó caímos caísteis cayeron"},
    {"caer", 52, 7, "caiga caigas caiga caigamos caigáis caigan"},
    {"deshacer", 55, 1, "deshaciendo deshecho deshecha deshechos deshechas deshacer"},
    {"deshacer", 55, 5, "desharé desharás deshará desharemos desharéis desharán"},
};

// Nouns: form 1 (m.sg f.sg m.pl f.pl); form 2 has no rule yet.
constexpr SLemmaCase kNouns[] = {
    {"libro", 1, "libro libro libros libros"},
    {"casa", 2, "casa casa casas casas"},
    {"papel", 3, "papel papel papeles papeles"},
    {"país", 3, "país país países países"},
    {"abril", 3, "abril abril abriles abriles"},
    {"ciudad", 4, "ciudad ciudad ciudades ciudades"},
    {"lápiz", 5, "lápiz lápiz lápices lápices"},
    {"luz", 6, "luz luz luces luces"},
    {"camión", 7, "camión camión camiones camiones"},
    {"canción", 8, "canción canción canciones canciones"},
    {"examen", 9, "examen examen exámenes exámenes"},
    {"joven", 10, "joven joven jóvenes jóvenes"},
    {"niño", 11, "niño niña niños niñas"},
    {"profesor", 12, "profesor profesora profesores profesoras"},
    {"lunes", 13, "lunes lunes lunes lunes"},
    {"crisis", 14, "crisis crisis crisis crisis"},
    {"interés", 15, "interés interés intereses intereses"},
    {"estudiante", 16, "estudiante estudiante estudiantes estudiantes"},
    {"jardín", 17, "jardín jardín jardines jardines"},
    {"autobús", 18, "autobús autobús autobuses autobuses"},
};

// Closed classes: form 1 m.sg f.sg m.pl f.pl (the demonstratives' neuter
// fifth); possessives' form 2 the stressed form; personal pronouns'
// subject, direct and indirect object, after a preposition, possessive,
// reflexive.
struct SClosedCase {
  const char* lemma;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  const char* forms;
};

constexpr SClosedCase kClosed[] = {
    {"el", kPosArticle, 1, "el la los las - -"},
    {"un", kPosArticle, 2, "un una unos unas - -"},
    {"este", kPosDemonstrative, 1, "este esta estos estas esto -"},
    {"ese", kPosDemonstrative, 1, "ese esa esos esas eso -"},
    {"aquel", kPosDemonstrative, 2, "aquel aquella aquellos aquellas aquello -"},
    {"mi", kPosPossessiveAdjective, 1, "mi mi mis mis | mío mía míos mías"},
    {"su", kPosPossessiveAdjective, 2, "su su sus sus | suyo suya suyos suyas"},
    {"nuestro", kPosPossessiveAdjective, 3,
     "nuestro nuestra nuestros nuestras | nuestro nuestra nuestros nuestras"},
    {"mucho", kPosQuantifier, 1, "mucho mucha muchos muchas -"},
    {"bastante", kPosQuantifier, 2, "bastante bastante bastantes bastantes -"},
    {"cada", kPosQuantifier, 3, "cada cada cada cada cada"},
    {"varios", kPosQuantifier, 4, "- - varios varias -"},
    {"cuál", kPosInterrogative, 2, "cuál cuál cuáles cuáles -"},
    {"quien", kPosRelative, 2, "quien quien quienes quienes"},
    {"yo", kPosPPro, 1, "yo me me mí mío me"},
    {"tú", kPosPPro, 2, "tú te te ti tuyo te"},
    {"él", kPosPPro, 3, "él lo le él suyo se"},
    {"ella", kPosPPro, 4, "ella la le ella suya se"},
    {"usted", kPosPPro, 5, "usted lo le usted suyo se"},
    {"nosotros", kPosPPro, 6, "nosotros nos nos nosotros nuestro nos"},
    {"vosotras", kPosPPro, 9, "vosotras os os vosotras vuestra os"},
    {"ellos", kPosPPro, 10, "ellos los les ellos suyos se"},
    {"ustedes", kPosPPro, 12, "ustedes los les ustedes suyos se"},
};

// Adjectives: form 1 (m.sg f.sg m.pl f.pl, no fifth form), form 2 the
// superlative.
constexpr SLemmaCase kAdjectives[] = {
    {"alto", 1, "alto alta altos altas - | altísimo altísima altísimos altísimas -"},
    {"blanco", 2,
     "blanco blanca blancos blancas - | blanquísimo blanquísima blanquísimos blanquísimas -"},
    {"largo", 3, "largo larga largos largas - | larguísimo larguísima larguísimos larguísimas -"},
    {"grande", 4,
     "grande grande grandes grandes - | grandísimo grandísima grandísimos grandísimas -"},
    {"popular", 5,
     "popular popular populares populares - | popularísimo popularísima popularísimos "
     "popularísimas "
     "-"},
    {"feliz", 6, "feliz feliz felices felices - | felicísimo felicísima felicísimos felicísimas -"},
    {"joven", 7,
     "joven joven jóvenes jóvenes - | jovencísimo jovencísima jovencísimos jovencísimas -"},
    {"trabajador", 8, "trabajador trabajadora trabajadores trabajadoras - | - - - - -"},
    {"inglés", 9, "inglés inglesa ingleses inglesas - | - - - - -"},
    {"optimista", 10, "optimista optimista optimistas optimistas - | - - - - -"},
};

}  // namespace

TEST_F(SpanishTables, VerbsGiveEveryForm) {
  for (const SLemmaCase& c : kVerbs)
    ExpectForms(c.lemma, kPosVerb, c.inflectionClass, c.forms);
}

TEST_F(SpanishTables, OtherVerbClassesGiveTheirTellingForms) {
  for (const SFormCase& c : kVerbForms)
    EXPECT_EQ(FormsOf(c.lemma, kPosVerb, c.inflectionClass, c.form), c.subForms)
        << c.lemma << " form " << int{c.form};
}

TEST_F(SpanishTables, NounsGiveEveryFormWhateverTheGender) {
  for (const SLemmaCase& c : kNouns)
    ExpectForms(c.lemma, kPosNoun, c.inflectionClass, c.forms);
}

TEST_F(SpanishTables, ClosedClassesGiveGenderNumberAndCase) {
  for (const SClosedCase& c : kClosed)
    ExpectForms(c.lemma, c.partOfSpeech, c.inflectionClass, c.forms);
}

TEST_F(SpanishTables, AdjectivesGiveGenderNumberAndSuperlative) {
  for (const SLemmaCase& c : kAdjectives)
    ExpectForms(c.lemma, kPosAdjective, c.inflectionClass, c.forms);
}

// The grammar's auxiliaries and modals take these classes.
TEST_F(SpanishTables, PinnedClassesGiveTheirVerbs) {
  struct SPinned {
    const char* lemma;
    uint8_t inflectionClass;
    const char* thirdPresent;
  };
  for (auto [lemma, inflectionClass, thirdPresent] : {SPinned{"deber", 2, "debe"},
                                                      {"estar", 49, "está"},
                                                      {"haber", 53, "ha"},
                                                      {"hacer", 55, "hace"},
                                                      {"poder", 57, "puede"},
                                                      {"ser", 62, "es"},
                                                      {"ir", 64, "va"}}) {
    SGenerated form = Generate(Morphology(), Ansi(lemma).c_str(), kPosVerb, inflectionClass, 2, 3);
    EXPECT_TRUE(form.found) << lemma;
    EXPECT_EQ(Utf8(form.word), thirdPresent) << lemma;
  }
}
