"""Soldiers and camps of the player, in the production order of the game.

Stats are not written by hand: build_tables.py derives them from the tier
(position in SOLDIERS), the role and the overrides below.  Tune ROLES and the
curves in balance.py; use "over" for a single unit.

Roles:
  melee    sword and club fighters
  guard    slow, tough front line with a high block chance
  rider    fast melee that knocks enemies back
  ranged   bows, javelins, rifles
  rapid    machine guns: fast, light hits
  siege    lobbed shots with splash damage (needs a bullet template)
  heavy    armour: tough, splash hits, knockback
  rocket   missiles with big splash (needs a bullet template)

"snd" is the attack sound: the game plays "shoot_" + snd.
"""

# id, role, snd, age, overrides, names (en kr jp pt es de ru fr pl hk)
SOLDIERS = [
    (499, "melee", "dull", "BC 10000", {},
     ("Clubman", "몽둥이 전사", "棍棒戦士", "Guerreiro da Clava", "Guerrero del Garrote", "Keulenkämpfer", "Воин с дубиной", "Guerrier à la massue", "Wojownik z maczugą", "棍棒戰士")),
    (500, "melee", "swing", "BC 9000", {"ap_range": 26},
     ("Spearman", "창병", "槍兵", "Lanceiro", "Lancero", "Speerkämpfer", "Копейщик", "Lancier", "Włócznik", "槍兵")),
    (501, "melee", "heavyswing", "BC 8500", {"ap": 1.15},
     ("Stone Axeman", "돌도끼 전사", "石斧戦士", "Guerreiro do Machado", "Guerrero del Hacha", "Steinaxtkämpfer", "Боец с каменным топором", "Guerrier à la hache", "Wojownik z toporem", "石斧戰士")),
    (502, "ranged", "arrow", "BC 8000", {"ap_range": 80},
     ("Javelin Thrower", "투창병", "投槍兵", "Lançador de Dardos", "Lanzador de Jabalinas", "Speerwerfer", "Метатель дротиков", "Lanceur de javelots", "Oszczepnik", "投槍兵")),
    (508, "ranged", "bow", "BC 7000", {},
     ("Bowman", "궁수", "弓兵", "Arqueiro", "Arquero", "Bogenschütze", "Лучник", "Archer", "Łucznik", "弓兵")),
    (503, "melee", "sword", "BC 3200", {},
     ("Bronze Swordsman", "청동 검사", "青銅の剣士", "Espadachim de Bronze", "Espadachín de Bronce", "Bronzeschwertkämpfer", "Бронзовый мечник", "Épéiste de bronze", "Brązowy miecznik", "青銅劍士")),
    (504, "guard", "dull", "BC 3000", {},
     ("Shield Bearer", "방패병", "盾兵", "Escudeiro", "Escudero", "Schildträger", "Щитоносец", "Porte-bouclier", "Tarczownik", "盾兵")),
    (505, "rider", "heavyswing", "BC 2800", {},
     ("War Chariot", "전차", "戦車兵", "Carro de Guerra", "Carro de Guerra", "Streitwagen", "Боевая колесница", "Char de guerre", "Rydwan", "戰車")),
    (512, "siege", "stone", "BC 2000", {"splash_range": 10},
     ("Slinger", "투석병", "投石兵", "Fundeiro", "Hondero", "Schleuderer", "Пращник", "Frondeur", "Procarz", "投石兵")),
    (509, "ranged", "bow", "BC 1800", {"ap_range": 110},
     ("Composite Archer", "복합궁 궁수", "複合弓兵", "Arqueiro Composto", "Arquero Compuesto", "Kompositbogenschütze", "Лучник с составным луком", "Archer composite", "Łucznik z łukiem refleksyjnym", "複合弓兵")),
    (515, "guard", "sword", "BC 1000", {},
     ("Hoplite", "호플리테스", "重装歩兵", "Hoplita", "Hoplita", "Hoplit", "Гоплит", "Hoplite", "Hoplita", "重裝步兵")),
    (514, "melee", "sword", "BC 500", {"dp_rate": 30},
     ("Legionary", "군단병", "軍団兵", "Legionário", "Legionario", "Legionär", "Легионер", "Légionnaire", "Legionista", "軍團兵")),
    (506, "rider", "heavyswing", "BC 300", {"hp": 1.6, "move_speed": 90, "population": 3},
     ("War Elephant", "전투 코끼리", "戦象", "Elefante de Guerra", "Elefante de Guerra", "Kriegselefant", "Боевой слон", "Éléphant de guerre", "Słoń bojowy", "戰象")),
    (516, "ranged", "arrow", "BC 400", {"ap": 1.15, "ap_speed": 210},
     ("Crossbowman", "석궁병", "弩兵", "Besteiro", "Ballestero", "Armbrustschütze", "Арбалетчик", "Arbalétrier", "Kusznik", "弩兵")),
    (513, "siege", "bigStone", "AD 100", {"splash_range": 14, "ap_range": 150},
     ("Catapult", "투석기", "投石機", "Catapulta", "Catapulta", "Katapult", "Катапульта", "Catapulte", "Katapulta", "投石機")),
    (517, "rider", "sword", "AD 900", {},
     ("Knight", "기사", "騎士", "Cavaleiro", "Caballero", "Ritter", "Рыцарь", "Chevalier", "Rycerz", "騎士")),
    (507, "ranged", "bow", "AD 1150", {"ap_range": 130},
     ("Longbowman", "장궁병", "長弓兵", "Arqueiro de Arco Longo", "Arquero de Arco Largo", "Langbogenschütze", "Лучник с длинным луком", "Archer au long arc", "Łucznik z długim łukiem", "長弓兵")),
    (527, "siege", "stone", "AD 1200", {"splash_range": 12, "ap_range": 110},
     ("Firepot Thrower", "화염병 투척병", "火炎壺兵", "Lançador de Potes de Fogo", "Lanzador de Ollas de Fuego", "Feuertopfwerfer", "Метатель огненных горшков", "Lanceur de pots de feu", "Miotacz garnków ognia", "火罐投擲兵")),
    (510, "melee", "heavyswing", "AD 1300", {"hp": 1.2, "splash_range": 6},
     ("Halberdier", "미늘창병", "斧槍兵", "Alabardeiro", "Alabardero", "Hellebardier", "Алебардщик", "Hallebardier", "Halabardnik", "戟兵")),
    (528, "siege", "small_cannon", "AD 1400", {"splash_range": 15, "ap_range": 160},
     ("Bombard", "봄바드 포", "射石砲", "Bombarda", "Bombarda", "Steinbüchse", "Бомбарда", "Bombarde", "Bombarda", "射石炮")),
    (518, "ranged", "musket", "AD 1550", {"ap": 1.3, "ap_speed": 190},
     ("Musketeer", "머스킷병", "マスケット銃兵", "Mosqueteiro", "Mosquetero", "Musketier", "Мушкетёр", "Mousquetaire", "Muszkieter", "火槍兵")),
    (529, "heavy", "cannon", "AD 1600", {"hp": 0.7, "ap_type": "range", "ap_range": 130, "move_speed": 60},
     ("Field Cannon", "야포", "野砲", "Canhão de Campanha", "Cañón de Campaña", "Feldkanone", "Полевая пушка", "Canon de campagne", "Działo polowe", "野戰炮")),
    (511, "rider", "sword", "AD 1650", {"move_speed": 175},
     ("Dragoon", "용기병", "竜騎兵", "Dragão", "Dragón", "Dragoner", "Драгун", "Dragon", "Dragon", "龍騎兵")),
    (519, "ranged", "rifle", "AD 1850", {"ap_range": 130, "hit_rate": 92},
     ("Rifleman", "소총병", "ライフル兵", "Fuzileiro", "Fusilero", "Schütze", "Стрелок", "Fusilier", "Strzelec", "步槍兵")),
    (520, "ranged", "gun", "AD 1870", {"ap_speed": 330, "ap": 0.8},
     ("Revolver Ranger", "리볼버 레인저", "リボルバー・レンジャー", "Patrulheiro de Revólver", "Ranger de Revólver", "Revolver-Ranger", "Рейнджер с револьвером", "Ranger au revolver", "Strażnik z rewolwerem", "左輪遊騎兵")),
    (530, "heavy", "cannon", "AD 1890", {"hp": 0.7, "ap_type": "range", "ap_range": 150, "move_speed": 60},
     ("Artillery Gun", "곡사포", "榴弾砲", "Obus", "Obús", "Haubitze", "Гаубица", "Obusier", "Haubica", "榴彈炮")),
    (521, "rapid", "machinegun", "AD 1915", {},
     ("Machine Gunner", "기관총 사수", "機関銃兵", "Metralhador", "Ametrallador", "MG-Schütze", "Пулемётчик", "Mitrailleur", "Karabinier maszynowy", "機槍兵")),
    (522, "siege", "gun", "AD 1918", {"splash_range": 12, "ap_range": 120, "move_speed": 95},
     ("Rifle Grenadier", "소총 척탄병", "擲弾兵", "Granadeiro", "Granadero", "Gewehrgranatenschütze", "Гранатомётчик", "Grenadier", "Grenadier", "榴彈兵")),
    (523, "rapid", "machinegun", "AD 1930", {"hp": 1.6, "move_speed": 150},
     ("Armored Car", "장갑차", "装甲車", "Carro Blindado", "Autoblindado", "Panzerwagen", "Бронеавтомобиль", "Automitrailleuse", "Samochód pancerny", "裝甲車")),
    (524, "heavy", "cannon", "AD 1940", {},
     ("Tank", "전차", "戦車", "Tanque", "Tanque", "Panzer", "Танк", "Char d'assaut", "Czołg", "坦克")),
    (526, "heavy", "large_cannon", "AD 1965", {"hp": 2.4, "ap": 1.3},
     ("Heavy Tank", "중전차", "重戦車", "Tanque Pesado", "Tanque Pesado", "Schwerer Panzer", "Тяжёлый танк", "Char lourd", "Ciężki czołg", "重型坦克")),
    (534, "rocket", "rocket", "AD 1980", {"splash_range": 18},
     ("Rocket Artillery", "다연장 로켓포", "多連装ロケット砲", "Artilharia de Foguetes", "Artillería de Cohetes", "Raketenartillerie", "Реактивная артиллерия", "Lance-roquettes", "Artyleria rakietowa", "多管火箭炮")),
    (525, "rapid", "machinegun", "AD 2030", {"hp": 2.2, "ap": 1.2, "move_speed": 90},
     ("Gatling Walker", "개틀링 워커", "ガトリング・ウォーカー", "Andador Gatling", "Caminante Gatling", "Gatling-Läufer", "Шагоход с гатлингом", "Marcheur Gatling", "Kroczący gatling", "加特林步行機")),
    (535, "rocket", "rocket", "AD 2060", {"splash_range": 16, "ap_range": 190},
     ("Guided Missile Carrier", "유도 미사일 차량", "誘導ミサイル車", "Lançador de Mísseis Guiados", "Lanzamisiles Guiados", "Lenkraketenwerfer", "Установка управляемых ракет", "Lanceur de missiles guidés", "Wyrzutnia pocisków kierowanych", "導彈發射車")),
    (536, "rocket", "rocket", "AD 2120", {"splash_range": 26, "ap": 1.6, "ap_speed": 110, "population": 7},
     ("Ballistic Missile Battery", "탄도 미사일 포대", "弾道ミサイル砲台", "Bateria de Mísseis Balísticos", "Batería de Misiles Balísticos", "Ballistische Raketenbatterie", "Батарея баллистических ракет", "Batterie de missiles balistiques", "Bateria pocisków balistycznych", "彈道導彈炮台")),
]

# Camps: id, price, population cap, extra coin rate, hp, ap, snd, lobbed (bullet), age, names
CAMPS = [
    (1000, 0, 8, 0.0, 500, 9, "stone", False, "BC 10000",
     ("Cave Camp", "동굴 야영지", "洞窟の野営地", "Acampamento da Caverna", "Campamento de la Cueva", "Höhlenlager", "Пещерный лагерь", "Camp de la grotte", "Obóz w jaskini", "洞穴營地")),
    (1001, 150, 12, 0.05, 800, 12, "arrow", False, "BC 6000",
     ("Wooden Palisade", "나무 방책", "木の柵", "Paliçada de Madeira", "Empalizada de Madera", "Holzpalisade", "Деревянный частокол", "Palissade en bois", "Drewniana palisada", "木柵欄")),
    (1010, 300, 15, 0.1, 1300, 17, "bow", False, "BC 2600",
     ("Stone Hill Fort", "돌 언덕 요새", "石の丘砦", "Forte de Pedra", "Fuerte de Piedra", "Steinerne Hügelburg", "Каменное городище", "Fort de pierre", "Kamienny gród", "石丘堡壘")),
    (1002, 500, 18, 0.15, 2000, 24, "bow", False, "BC 1500",
     ("Bronze Citadel", "청동 성채", "青銅の城塞", "Cidadela de Bronze", "Ciudadela de Bronce", "Bronzezitadelle", "Бронзовая цитадель", "Citadelle de bronze", "Brązowa cytadela", "青銅城塞")),
    (1003, 800, 22, 0.2, 3100, 34, "arrow", False, "AD 600",
     ("Castle", "성", "城", "Castelo", "Castillo", "Burg", "Замок", "Château", "Zamek", "城堡")),
    (1004, 1200, 26, 0.25, 4600, 48, "bow", False, "AD 1300",
     ("Great Fortress", "대요새", "大要塞", "Grande Fortaleza", "Gran Fortaleza", "Große Festung", "Великая крепость", "Grande forteresse", "Wielka twierdza", "大要塞")),
    (1005, 1700, 30, 0.3, 6500, 70, "cannon", True, "AD 1500",
     ("Cannon Fort", "포대 요새", "砲台要塞", "Forte de Canhões", "Fuerte de Cañones", "Kanonenfort", "Пушечный форт", "Fort à canons", "Fort artyleryjski", "炮台要塞")),
    (1006, 2300, 34, 0.35, 9000, 95, "cannon", True, "AD 1650",
     ("Star Fort", "별 모양 요새", "星形要塞", "Forte Estrelado", "Fuerte Abaluartado", "Sternfestung", "Бастионная крепость", "Fort en étoile", "Fort gwiaździsty", "星形要塞")),
    (1007, 3000, 38, 0.4, 12500, 130, "large_cannon", True, "AD 1850",
     ("Coastal Battery", "해안 포대", "沿岸砲台", "Bateria Costeira", "Batería Costera", "Küstenbatterie", "Береговая батарея", "Batterie côtière", "Bateria nadbrzeżna", "海岸炮台")),
    (1008, 3800, 42, 0.45, 17000, 70, "machinegun", False, "AD 1940",
     ("Concrete Bunker", "콘크리트 벙커", "コンクリート掩体", "Bunker de Concreto", "Búnker de Hormigón", "Betonbunker", "Бетонный бункер", "Bunker en béton", "Betonowy bunkier", "混凝土碉堡")),
    (1009, 5000, 50, 0.5, 24000, 240, "rocket", True, "AD 2000",
     ("Missile Base", "미사일 기지", "ミサイル基地", "Base de Mísseis", "Base de Misiles", "Raketenbasis", "Ракетная база", "Base de missiles", "Baza rakietowa", "導彈基地")),
]
