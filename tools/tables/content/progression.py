"""Maps, leaders, upgrade items, shop, quests, fund, tutorial and news.

Texts hold ten languages: en kr jp pt es de ru fr pl hk.
"""

# Map names, map id = position.  The campaign runs from the stone age to the future.
MAP_NAMES = [
    ("Ember Valley", "불씨 계곡", "残り火の谷", "Vale das Brasas", "Valle de las Brasas", "Glutental", "Долина углей", "Vallée des Braises", "Dolina Żaru", "餘燼谷"),
    ("Mammoth Plains", "매머드 평원", "マンモス平原", "Planícies dos Mamutes", "Llanuras del Mamut", "Mammutebene", "Мамонтовы равнины", "Plaines des mammouths", "Równiny Mamutów", "猛獁平原"),
    ("Flint Ridge", "부싯돌 능선", "火打石の尾根", "Serra do Sílex", "Cresta de Sílex", "Feuersteingrat", "Кремнёвый хребет", "Crête de silex", "Krzemienna Grań", "燧石嶺"),
    ("Reed Marsh", "갈대 습지", "葦の沼地", "Pântano dos Juncos", "Marisma de Juncos", "Schilfsumpf", "Камышовое болото", "Marais des roseaux", "Trzcinowe Bagno", "蘆葦沼澤"),
    ("Cave of Bones", "뼈의 동굴", "骨の洞窟", "Caverna dos Ossos", "Cueva de los Huesos", "Knochenhöhle", "Пещера костей", "Grotte des ossements", "Jaskinia Kości", "白骨洞"),
    ("River Delta", "강 삼각주", "大河の三角州", "Delta do Rio", "Delta del Río", "Flussdelta", "Дельта реки", "Delta du fleuve", "Delta Rzeki", "河口三角洲"),
    ("Copper Hills", "구리 언덕", "銅の丘", "Colinas de Cobre", "Colinas de Cobre", "Kupferhügel", "Медные холмы", "Collines de cuivre", "Miedziane Wzgórza", "銅丘"),
    ("Sun Temple", "태양 신전", "太陽神殿", "Templo do Sol", "Templo del Sol", "Sonnentempel", "Храм Солнца", "Temple du Soleil", "Świątynia Słońca", "太陽神殿"),
    ("Desert Road", "사막 길", "砂漠の道", "Estrada do Deserto", "Camino del Desierto", "Wüstenstraße", "Пустынный тракт", "Route du désert", "Pustynny Szlak", "沙漠之路"),
    ("Bronze Harbor", "청동 항구", "青銅の港", "Porto de Bronze", "Puerto de Bronce", "Bronzehafen", "Бронзовая гавань", "Port de bronze", "Brązowy Port", "青銅港"),
    ("Olive Coast", "올리브 해안", "オリーブ海岸", "Costa das Oliveiras", "Costa de los Olivos", "Olivenküste", "Оливковый берег", "Côte des oliviers", "Oliwkowe Wybrzeże", "橄欖海岸"),
    ("Marble City", "대리석 도시", "大理石の都", "Cidade de Mármore", "Ciudad de Mármol", "Marmorstadt", "Мраморный город", "Cité de marbre", "Marmurowe Miasto", "大理石之城"),
    ("Legion Fields", "군단의 들판", "軍団の野", "Campos da Legião", "Campos de la Legión", "Legionsfelder", "Поля легионов", "Champs de la légion", "Pola Legionu", "軍團原野"),
    ("Great Wall", "대장성", "長城", "Grande Muralha", "Gran Muralla", "Große Mauer", "Великая стена", "Grande Muraille", "Wielki Mur", "長城"),
    ("Monastery Pass", "수도원 고개", "修道院の峠", "Passo do Mosteiro", "Paso del Monasterio", "Klosterpass", "Монастырский перевал", "Col du monastère", "Przełęcz Klasztorna", "修道院山口"),
    ("Misty Moor", "안개 황야", "霧の荒野", "Charneca Enevoada", "Páramo Brumoso", "Nebelmoor", "Туманная пустошь", "Lande brumeuse", "Mglisty Wrzosowisko", "迷霧荒原"),
    ("Castle Town", "성곽 마을", "城下町", "Vila do Castelo", "Villa del Castillo", "Burgstadt", "Замковый город", "Bourg du château", "Miasto Zamkowe", "城下町"),
    ("Plague Village", "역병 마을", "疫病の村", "Aldeia da Peste", "Aldea de la Plaga", "Pestdorf", "Чумная деревня", "Village de la peste", "Zadżumiona Wieś", "瘟疫村"),
    ("Powder Mill", "화약 제분소", "火薬工房", "Moinho de Pólvora", "Molino de Pólvora", "Pulvermühle", "Пороховая мельница", "Moulin à poudre", "Młyn Prochowy", "火藥磨坊"),
    ("Sea Fort", "바다 요새", "海の砦", "Forte do Mar", "Fuerte del Mar", "Seefestung", "Морской форт", "Fort marin", "Morski Fort", "海上要塞"),
    ("Star Bastion", "별 능보", "星の稜堡", "Bastião Estrelado", "Bastión Estrellado", "Sternbastion", "Звёздный бастион", "Bastion étoilé", "Gwiaździsty Bastion", "星之稜堡"),
    ("Coal Town", "석탄 마을", "炭鉱の町", "Cidade do Carvão", "Pueblo del Carbón", "Kohlestadt", "Угольный городок", "Ville du charbon", "Miasto Węgla", "煤礦鎮"),
    ("Iron Railway", "철의 철도", "鉄の鉄道", "Ferrovia de Ferro", "Ferrocarril de Hierro", "Eiserne Bahn", "Железная дорога", "Voie de fer", "Żelazna Kolej", "鐵之鐵路"),
    ("Factory Row", "공장 거리", "工場街", "Rua das Fábricas", "Calle de las Fábricas", "Fabrikstraße", "Заводская улица", "Rue des usines", "Ulica Fabryczna", "工廠街"),
    ("Trench Line", "참호선", "塹壕線", "Linha das Trincheiras", "Línea de Trincheras", "Grabenlinie", "Линия окопов", "Ligne des tranchées", "Linia Okopów", "壕溝防線"),
    ("Ruined Capital", "폐허가 된 수도", "廃墟の首都", "Capital em Ruínas", "Capital en Ruinas", "Zerstörte Hauptstadt", "Разрушенная столица", "Capitale en ruines", "Zrujnowana Stolica", "廢墟首都"),
    ("Neon City", "네온 시티", "ネオンシティ", "Cidade Neon", "Ciudad Neón", "Neonstadt", "Неоновый город", "Cité néon", "Neonowe Miasto", "霓虹城"),
    ("Quarantine Zone", "격리 구역", "隔離区域", "Zona de Quarentena", "Zona de Cuarentena", "Quarantänezone", "Карантинная зона", "Zone de quarantaine", "Strefa Kwarantanny", "隔離區"),
    ("Orbital Gate", "궤도 관문", "軌道ゲート", "Portal Orbital", "Portal Orbital", "Orbitaltor", "Орбитальные врата", "Porte orbitale", "Brama Orbitalna", "軌道之門"),
    ("Last Frontier", "최후의 전선", "最後の前線", "Última Fronteira", "Última Frontera", "Letzte Grenze", "Последний рубеж", "Dernière frontière", "Ostatni Front", "最後防線"),
]

# Leaders: id, price ("gem.N" / "diamond.N"), category, buff levels (leader table columns), name, effect
LEADERS = [
    (0, "gem.0", "starter", {"hp": 1},
     ("Ugo the Firekeeper", "불지기 우고", "火守りのウーゴ", "Ugo, o Guardião do Fogo", "Ugo el Guardián del Fuego", "Ugo der Feuerhüter", "Уго, хранитель огня", "Ugo le gardien du feu", "Ugo Strażnik Ognia", "守火者烏戈"),
     ("Health +1 level for all units.", "모든 유닛의 체력 +1 레벨", "全ユニットの体力+1レベル", "Vida +1 nível para todas as unidades.", "Salud +1 nivel para todas las unidades.", "Lebenspunkte +1 Stufe für alle Einheiten.", "Здоровье всех отрядов +1 уровень.", "Santé +1 niveau pour toutes les unités.", "Zdrowie +1 poziom dla wszystkich jednostek.", "所有單位生命+1級")),
    (1, "gem.3000", "hero", {"ap": 2, "research_speed": 4},
     ("Queen Nefra", "네프라 여왕", "ネフラ女王", "Rainha Nefra", "Reina Nefra", "Königin Nefra", "Королева Нефра", "Reine Nefra", "Królowa Nefra", "奈芙拉女王"),
     ("Attack +2 levels, research speed +4 levels.", "공격력 +2 레벨, 연구 속도 +4 레벨", "攻撃力+2レベル、研究速度+4レベル", "Ataque +2 níveis, velocidade de pesquisa +4 níveis.", "Ataque +2 niveles, velocidad de investigación +4 niveles.", "Angriff +2 Stufen, Forschungstempo +4 Stufen.", "Атака +2 уровня, скорость исследований +4 уровня.", "Attaque +2 niveaux, vitesse de recherche +4 niveaux.", "Atak +2 poziomy, szybkość badań +4 poziomy.", "攻擊力+2級、研究速度+4級")),
    (2, "gem.6000", "hero", {"ap": 3, "hit_rate": 3, "dp": 2},
     ("General Varro", "바로 장군", "ヴァロ将軍", "General Varro", "General Varro", "General Varro", "Генерал Варрон", "Général Varro", "Generał Warron", "瓦羅將軍"),
     ("Attack +3, accuracy +3 and defense +2 levels.", "공격력 +3, 명중률 +3, 방어력 +2 레벨", "攻撃力+3、命中率+3、防御力+2レベル", "Ataque +3, precisão +3 e defesa +2 níveis.", "Ataque +3, precisión +3 y defensa +2 niveles.", "Angriff +3, Treffsicherheit +3 und Verteidigung +2 Stufen.", "Атака +3, точность +3 и защита +2 уровня.", "Attaque +3, précision +3 et défense +2 niveaux.", "Atak +3, celność +3 i obrona +2 poziomy.", "攻擊力+3、命中率+3、防禦力+2級")),
    (3, "gem.10000", "hero", {"hp": 3, "dp": 3, "dp_rate": 3},
     ("Lady Ilse", "일제 부인", "イルゼ夫人", "Dama Ilse", "Dama Ilse", "Herrin Ilse", "Леди Ильза", "Dame Ilse", "Pani Ilse", "伊爾莎夫人"),
     ("Health +3, defense +3 and block chance +3 levels.", "체력 +3, 방어력 +3, 방어 확률 +3 레벨", "体力+3、防御力+3、防御率+3レベル", "Vida +3, defesa +3 e chance de bloqueio +3 níveis.", "Salud +3, defensa +3 y prob. de bloqueo +3 niveles.", "Lebenspunkte +3, Verteidigung +3 und Blockchance +3 Stufen.", "Здоровье +3, защита +3 и шанс блока +3 уровня.", "Santé +3, défense +3 et chance de parade +3 niveaux.", "Zdrowie +3, obrona +3 i szansa na blok +3 poziomy.", "生命+3、防禦力+3、格擋率+3級")),
    (4, "diamond.300", "legend", {"ap": 4, "splash_range": 2, "critical_rate": 3},
     ("Marshal Dorn", "돈 원수", "ドーン元帥", "Marechal Dorn", "Mariscal Dorn", "Marschall Dorn", "Маршал Дорн", "Maréchal Dorn", "Marszałek Dorn", "多恩元帥"),
     ("Attack +4, splash range +2 and critical chance +3 levels.", "공격력 +4, 범위 공격 반경 +2, 치명타 확률 +3 레벨", "攻撃力+4、範囲攻撃の半径+2、クリティカル率+3レベル", "Ataque +4, raio de área +2 e chance de crítico +3 níveis.", "Ataque +4, radio de área +2 y prob. de crítico +3 niveles.", "Angriff +4, Flächenradius +2 und kritische Chance +3 Stufen.", "Атака +4, радиус взрыва +2 и шанс крита +3 уровня.", "Attaque +4, rayon de zone +2 et chance critique +3 niveaux.", "Atak +4, promień obszaru +2 i szansa na krytyk +3 poziomy.", "攻擊力+4、範圍半徑+2、暴擊率+3級")),
    (5, "diamond.600", "legend", {"ap": 5, "move_speed": 3, "extra_resource_rate": 5, "extra_resource": 3},
     ("Commander Nova", "노바 사령관", "ノヴァ司令官", "Comandante Nova", "Comandante Nova", "Kommandantin Nova", "Командир Нова", "Commandante Nova", "Komandor Nova", "諾娃指揮官"),
     ("Attack +5, move speed +3, loot chance +5 and bonus loot +3 levels.", "공격력 +5, 이동 속도 +3, 추가 보상 확률 +5, 추가 보상량 +3 레벨", "攻撃力+5、移動速度+3、ボーナス確率+5、ボーナス量+3レベル", "Ataque +5, velocidade +3, chance de saque +5 e bônus de saque +3 níveis.", "Ataque +5, velocidad +3, prob. de botín +5 y botín extra +3 niveles.", "Angriff +5, Tempo +3, Beutechance +5 und Bonusbeute +3 Stufen.", "Атака +5, скорость +3, шанс добычи +5 и бонусная добыча +3 уровня.", "Attaque +5, vitesse +3, chance de butin +5 et butin bonus +3 niveaux.", "Atak +5, szybkość +3, szansa na łup +5 i dodatkowy łup +3 poziomy.", "攻擊力+5、移動速度+3、額外獎勵機率+5、額外獎勵量+3級")),
]

# Upgrade items: id, stat key, max level, default price, in battle ("unit_splash"), names
UPGRADE_ITEMS = [
    (0, "hp", 30, 15, True, ("Vitality", "생명력", "生命力", "Vitalidade", "Vitalidad", "Vitalität", "Живучесть", "Vitalité", "Witalność", "活力")),
    (1, "hp_regeneration", 20, 15, True, ("Recovery", "회복력", "回復力", "Recuperação", "Recuperación", "Erholung", "Восстановление", "Récupération", "Regeneracja", "恢復力")),
    (2, "move_speed", 10, 15, True, ("Swiftness", "신속", "俊敏", "Rapidez", "Rapidez", "Schnelligkeit", "Быстрота", "Célérité", "Chyżość", "迅捷")),
    (3, "ap", 30, 15, True, ("Strength", "공격력", "攻撃力", "Força", "Fuerza", "Stärke", "Сила", "Force", "Siła", "力量")),
    (4, "ap_speed", 20, 20, True, ("Fury", "분노", "闘志", "Fúria", "Furia", "Wut", "Ярость", "Fureur", "Furia", "狂怒")),
    (5, "ap_range", 10, 25, True, ("Far Shot", "원거리 사격", "遠射", "Tiro Longo", "Tiro Lejano", "Weitschuss", "Дальний выстрел", "Tir lointain", "Daleki strzał", "遠射")),
    (6, "hit_rate", 15, 20, True, ("Aim", "조준", "照準", "Mira", "Puntería", "Zielen", "Прицел", "Visée", "Celowanie", "瞄準")),
    (7, "splash_range", 10, 25, True, ("Blast", "폭발", "爆風", "Explosão", "Explosión", "Druckwelle", "Взрыв", "Souffle", "Podmuch", "爆風")),
    (8, "sight", 10, 15, True, ("Lookout", "경계", "見張り", "Vigia", "Vigía", "Ausguck", "Дозор", "Guet", "Czujność", "瞭望")),
    (9, "critical_rate", 15, 20, True, ("Precision", "정밀", "精密", "Precisão Letal", "Precisión Letal", "Präzision", "Меткость", "Minutie", "Precyzja", "精準")),
    (10, "critical_damage", 20, 20, True, ("Deadly Blow", "필살", "必殺", "Golpe Mortal", "Golpe Mortal", "Todesstoß", "Смертельный удар", "Coup fatal", "Śmiertelny cios", "致命一擊")),
    (11, "dp", 25, 15, True, ("Toughness", "강인함", "頑強", "Robustez", "Dureza", "Zähigkeit", "Стойкость", "Robustesse", "Wytrzymałość", "堅韌")),
    (12, "dp_rate", 15, 20, True, ("Guard", "방어 태세", "防御態勢", "Guarda", "Guardia", "Deckung", "Оборона", "Garde", "Gardą", "守勢")),
    (13, "research_speed", 40, 30, False, ("Scholarship", "학문", "学識", "Erudição", "Erudición", "Gelehrsamkeit", "Учёность", "Érudition", "Uczoność", "學識")),
    (15, "extra_resource", 20, 25, True, ("Fortune", "행운", "幸運", "Fortuna", "Fortuna", "Glück", "Удача", "Fortune", "Fortuna", "財運")),
    (16, "dodge_rate", 15, 25, True, ("Evasion", "회피", "回避", "Evasão", "Evasión", "Ausweichen", "Увёртливость", "Évasion", "Uchylanie", "閃避")),
    (17, "extra_resource_rate", 20, 25, True, ("Lucky Find", "행운의 발견", "幸運の発見", "Achado de Sorte", "Hallazgo Afortunado", "Glücksfund", "Счастливая находка", "Trouvaille", "Szczęśliwe znalezisko", "幸運發現")),
]

# Leader level that unlocks each upgrade item (items 0 and 3 are open from the start)
LEVEL_UNLOCKS = {1: "dp", 2: "hit_rate", 3: "ap_speed", 4: "hp_regeneration", 5: "move_speed", 6: "critical_rate",
                 7: "extra_resource", 8: "sight", 9: "dp_rate", 10: "critical_damage", 11: "research_speed",
                 12: "ap_range", 13: "extra_resource_rate", 14: "splash_range", 15: "dodge_rate"}

# Shop rows: id, price type, price, reward string, names, descriptions
SHOP = [
    (0, "diamond", 10, "gem_500", ("Pouch of Gems", "보석 주머니", "ジェムの小袋", "Bolsa de Gemas", "Bolsa de Gemas", "Edelsteinbeutel", "Мешочек самоцветов", "Bourse de gemmes", "Sakiewka klejnotów", "寶石小袋"),
     ("500 gems.", "보석 500개", "ジェム500個", "500 gemas.", "500 gemas.", "500 Edelsteine.", "500 самоцветов.", "500 gemmes.", "500 klejnotów.", "500顆寶石")),
    (1, "diamond", 30, "gem_1600", ("Sack of Gems", "보석 자루", "ジェムの袋", "Saco de Gemas", "Saco de Gemas", "Edelsteinsack", "Мешок самоцветов", "Sac de gemmes", "Worek klejnotów", "寶石袋"),
     ("1,600 gems.", "보석 1,600개", "ジェム1,600個", "1.600 gemas.", "1.600 gemas.", "1.600 Edelsteine.", "1600 самоцветов.", "1 600 gemmes.", "1600 klejnotów.", "1,600顆寶石")),
    (2, "diamond", 60, "gem_3400", ("Chest of Gems", "보석 상자", "ジェムの箱", "Baú de Gemas", "Cofre de Gemas", "Edelsteintruhe", "Сундук самоцветов", "Coffre de gemmes", "Skrzynia klejnotów", "寶石箱"),
     ("3,400 gems.", "보석 3,400개", "ジェム3,400個", "3.400 gemas.", "3.400 gemas.", "3.400 Edelsteine.", "3400 самоцветов.", "3 400 gemmes.", "3400 klejnotów.", "3,400顆寶石")),
    (3, "diamond", 120, "gem_7200", ("Vault of Gems", "보석 금고", "ジェムの金庫", "Cofre Forte de Gemas", "Bóveda de Gemas", "Edelsteintresor", "Хранилище самоцветов", "Chambre forte de gemmes", "Skarbiec klejnotów", "寶石金庫"),
     ("7,200 gems.", "보석 7,200개", "ジェム7,200個", "7.200 gemas.", "7.200 gemas.", "7.200 Edelsteine.", "7200 самоцветов.", "7 200 gemmes.", "7200 klejnotów.", "7,200顆寶石")),
    (4, "diamond", 300, "gem_19000", ("Treasury of Gems", "보석 보물고", "ジェムの宝物庫", "Tesouro de Gemas", "Tesoro de Gemas", "Edelsteinschatz", "Сокровищница самоцветов", "Trésor de gemmes", "Skarb klejnotów", "寶石寶庫"),
     ("19,000 gems.", "보석 19,000개", "ジェム19,000個", "19.000 gemas.", "19.000 gemas.", "19.000 Edelsteine.", "19 000 самоцветов.", "19 000 gemmes.", "19 000 klejnotów.", "19,000顆寶石")),
    (5, "diamond", 600, "gem_40000", ("Dragon's Hoard", "용의 보물", "竜の財宝", "Tesouro do Dragão", "Tesoro del Dragón", "Drachenhort", "Клад дракона", "Trésor du dragon", "Smoczy skarb", "巨龍寶藏"),
     ("40,000 gems.", "보석 40,000개", "ジェム40,000個", "40.000 gemas.", "40.000 gemas.", "40.000 Edelsteine.", "40 000 самоцветов.", "40 000 gemmes.", "40 000 klejnotów.", "40,000顆寶石")),
    (6, "gem", 300, "idea_10", ("Handful of Ideas", "아이디어 한 줌", "ひらめき少々", "Punhado de Ideias", "Puñado de Ideas", "Handvoll Ideen", "Горсть идей", "Poignée d'idées", "Garść pomysłów", "一把靈感"),
     ("10 ideas.", "아이디어 10개", "アイデア10個", "10 ideias.", "10 ideas.", "10 Ideen.", "10 идей.", "10 idées.", "10 pomysłów.", "10個靈感")),
    (7, "gem", 800, "idea_30", ("Bundle of Ideas", "아이디어 꾸러미", "アイデアの束", "Pacote de Ideias", "Paquete de Ideas", "Ideenbündel", "Связка идей", "Paquet d'idées", "Pakiet pomysłów", "靈感包"),
     ("30 ideas.", "아이디어 30개", "アイデア30個", "30 ideias.", "30 ideas.", "30 Ideen.", "30 идей.", "30 idées.", "30 pomysłów.", "30個靈感")),
    (8, "gem", 2000, "idea_80", ("Library of Ideas", "아이디어 서고", "アイデアの書庫", "Biblioteca de Ideias", "Biblioteca de Ideas", "Ideenbibliothek", "Библиотека идей", "Bibliothèque d'idées", "Biblioteka pomysłów", "靈感書庫"),
     ("80 ideas.", "아이디어 80개", "アイデア80個", "80 ideias.", "80 ideas.", "80 Ideen.", "80 идей.", "80 idées.", "80 pomysłów.", "80個靈感")),
    (9, "gem", 5000, "idea_220", ("Academy of Ideas", "아이디어 학술원", "アイデアの学院", "Academia de Ideias", "Academia de Ideas", "Ideenakademie", "Академия идей", "Académie d'idées", "Akademia pomysłów", "靈感學院"),
     ("220 ideas.", "아이디어 220개", "アイデア220個", "220 ideias.", "220 ideas.", "220 Ideen.", "220 идей.", "220 idées.", "220 pomysłów.", "220個靈感")),
    (10, "diamond", 20, "idea_25", ("Flash of Genius", "천재의 번뜩임", "天才のひらめき", "Lampejo de Gênio", "Destello de Genio", "Geistesblitz", "Озарение гения", "Éclair de génie", "Przebłysk geniuszu", "天才靈光"),
     ("25 ideas.", "아이디어 25개", "アイデア25個", "25 ideias.", "25 ideas.", "25 Ideen.", "25 идей.", "25 idées.", "25 pomysłów.", "25個靈感")),
    (11, "diamond", 50, "idea_70", ("Age of Reason", "이성의 시대", "理性の時代", "Era da Razão", "Era de la Razón", "Zeitalter der Vernunft", "Век разума", "Siècle de la raison", "Wiek rozumu", "理性時代"),
     ("70 ideas.", "아이디어 70개", "アイデア70個", "70 ideias.", "70 ideas.", "70 Ideen.", "70 идей.", "70 idées.", "70 pomysłów.", "70個靈感")),
    (12, "diamond", 100, "gem_3000.idea_60", ("Explorer's Pack", "탐험가 꾸러미", "探検家パック", "Pacote do Explorador", "Lote del Explorador", "Entdeckerpaket", "Набор исследователя", "Pack de l'explorateur", "Pakiet odkrywcy", "探險家禮包"),
     ("3,000 gems and 60 ideas.", "보석 3,000개, 아이디어 60개", "ジェム3,000個とアイデア60個", "3.000 gemas e 60 ideias.", "3.000 gemas y 60 ideas.", "3.000 Edelsteine und 60 Ideen.", "3000 самоцветов и 60 идей.", "3 000 gemmes et 60 idées.", "3000 klejnotów i 60 pomysłów.", "3,000顆寶石和60個靈感")),
    (13, "diamond", 250, "gem_9000.idea_160", ("Conqueror's Pack", "정복자 꾸러미", "征服者パック", "Pacote do Conquistador", "Lote del Conquistador", "Eroberer-Paket", "Набор завоевателя", "Pack du conquérant", "Pakiet zdobywcy", "征服者禮包"),
     ("9,000 gems and 160 ideas.", "보석 9,000개, 아이디어 160개", "ジェム9,000個とアイデア160個", "9.000 gemas e 160 ideias.", "9.000 gemas y 160 ideas.", "9.000 Edelsteine und 160 Ideen.", "9000 самоцветов и 160 идей.", "9 000 gemmes et 160 idées.", "9000 klejnotów i 160 pomysłów.", "9,000顆寶石和160個靈感")),
    (14, "diamond", 500, "gem_20000.idea_350", ("Emperor's Pack", "황제 꾸러미", "皇帝パック", "Pacote do Imperador", "Lote del Emperador", "Kaiser-Paket", "Набор императора", "Pack de l'empereur", "Pakiet cesarza", "皇帝禮包"),
     ("20,000 gems and 350 ideas.", "보석 20,000개, 아이디어 350개", "ジェム20,000個とアイデア350個", "20.000 gemas e 350 ideias.", "20.000 gemas y 350 ideas.", "20.000 Edelsteine und 350 Ideen.", "20 000 самоцветов и 350 идей.", "20 000 gemmes et 350 idées.", "20 000 klejnotów i 350 pomysłów.", "20,000顆寶石和350個靈感")),
    (18, "ad", 0, "gem_50.timeticket_1", ("Hourly Gift", "매시간 선물", "毎時のプレゼント", "Presente de Hora em Hora", "Regalo por Hora", "Stündliches Geschenk", "Ежечасный подарок", "Cadeau horaire", "Prezent co godzinę", "每小時禮物"),
     ("50 gems and 1 time ticket. Free every hour.", "보석 50개, 시간 티켓 1개. 1시간마다 무료", "ジェム50個と時間チケット1枚。1時間ごとに無料", "50 gemas e 1 bilhete de tempo. Grátis a cada hora.", "50 gemas y 1 vale de tiempo. Gratis cada hora.", "50 Edelsteine und 1 Zeitticket. Jede Stunde gratis.", "50 самоцветов и 1 билет времени. Бесплатно каждый час.", "50 gemmes et 1 ticket de temps. Gratuit toutes les heures.", "50 klejnotów i 1 bilet czasu. Za darmo co godzinę.", "50顆寶石和1張時間券，每小時免費")),
    (19, "ad", 0, "idea_3.timeticket_2", ("Scholar's Gift", "학자의 선물", "学者のプレゼント", "Presente do Sábio", "Regalo del Sabio", "Gelehrtengeschenk", "Подарок мудреца", "Cadeau du savant", "Prezent uczonego", "學者的禮物"),
     ("3 ideas and 2 time tickets. Free every 3 hours.", "아이디어 3개, 시간 티켓 2개. 3시간마다 무료", "アイデア3個と時間チケット2枚。3時間ごとに無料", "3 ideias e 2 bilhetes de tempo. Grátis a cada 3 horas.", "3 ideas y 2 vales de tiempo. Gratis cada 3 horas.", "3 Ideen und 2 Zeittickets. Alle 3 Stunden gratis.", "3 идеи и 2 билета времени. Бесплатно каждые 3 часа.", "3 idées et 2 tickets de temps. Gratuit toutes les 3 heures.", "3 pomysły i 2 bilety czasu. Za darmo co 3 godziny.", "3個靈感和2張時間券，每3小時免費")),
]

# Quests: id, repeat, progress max, reward, names.  Quest 6 has no row (the
# window never lists it); 1 and 4 have rows but nothing advances them, so they
# are kept out of play ("use" empty).
QUESTS = [
    (0, True, 3, "idea_3", ("Complete 3 researches", "연구 3회 완료", "研究を3回完了", "Conclua 3 pesquisas", "Completa 3 investigaciones", "Schließe 3 Forschungen ab", "Завершите 3 исследования", "Terminez 3 recherches", "Ukończ 3 badania", "完成3次研究")),
    (1, False, 1, "gem_50", ("Reserved", "예비", "予備", "Reservado", "Reservado", "Reserviert", "Резерв", "Réservé", "Zarezerwowane", "預留")),
    (2, True, 300, "gem_100", ("Defeat 300 zombies", "좀비 300마리 처치", "ゾンビを300体撃破", "Derrote 300 zumbis", "Derrota a 300 zombis", "Besiege 300 Zombies", "Уничтожьте 300 зомби", "Éliminez 300 zombies", "Pokonaj 300 zombie", "擊敗300隻殭屍")),
    (3, True, 3, "gem_60", ("Reach wave 3 in 3 battles", "전투 3회에서 웨이브 3 도달", "3回の戦闘でウェーブ3に到達", "Chegue à onda 3 em 3 batalhas", "Llega a la oleada 3 en 3 batallas", "Erreiche in 3 Kämpfen Welle 3", "Дойдите до 3-й волны в 3 боях", "Atteignez la vague 3 en 3 combats", "Dotrzyj do 3. fali w 3 bitwach", "在3場戰鬥中到達第3波")),
    (4, False, 1, "gem_50", ("Reserved", "예비", "予備", "Reservado", "Reservado", "Reserviert", "Резерв", "Réservé", "Zarezerwowane", "預留")),
    (5, True, 1, "gem_50", ("Buy something in the shop", "상점에서 구매하기", "ショップで買い物をする", "Compre algo na loja", "Compra algo en la tienda", "Kaufe etwas im Shop", "Купите что-нибудь в магазине", "Achetez quelque chose en boutique", "Kup coś w sklepie", "在商店購買商品")),
    (7, True, 1, "idea_2", ("Research a new unit", "새 유닛 연구하기", "新しいユニットを研究する", "Pesquise uma nova unidade", "Investiga una nueva unidad", "Erforsche eine neue Einheit", "Изучите новый отряд", "Recherchez une nouvelle unité", "Zbadaj nową jednostkę", "研究新單位")),
    (8, True, 5, "gem_50", ("Start 5 battles", "전투 5회 시작", "戦闘を5回開始", "Comece 5 batalhas", "Empieza 5 batallas", "Starte 5 Kämpfe", "Начните 5 боёв", "Lancez 5 combats", "Rozpocznij 5 bitew", "開始5場戰鬥")),
    (9, False, 1, "idea_5", ("Complete your first research", "첫 연구 완료", "初めての研究を完了", "Conclua sua primeira pesquisa", "Completa tu primera investigación", "Schließe deine erste Forschung ab", "Завершите первое исследование", "Terminez votre première recherche", "Ukończ pierwsze badanie", "完成第一次研究")),
    (10, True, 5, "gem_80", ("Buy 5 leader upgrades", "지도자 강화 5회 구매", "リーダー強化を5回購入", "Compre 5 melhorias do líder", "Compra 5 mejoras del líder", "Kaufe 5 Anführer-Verbesserungen", "Купите 5 улучшений лидера", "Achetez 5 améliorations du chef", "Kup 5 ulepszeń przywódcy", "購買5次領袖強化")),
    (11, True, 2000, "idea_15", ("Defeat 2000 zombies", "좀비 2000마리 처치", "ゾンビを2000体撃破", "Derrote 2000 zumbis", "Derrota a 2000 zombis", "Besiege 2000 Zombies", "Уничтожьте 2000 зомби", "Éliminez 2000 zombies", "Pokonaj 2000 zombie", "擊敗2000隻殭屍")),
    (12, False, 1, "gem_200", ("Enter the Bronze Age", "청동기 시대 진입", "青銅器時代に入る", "Entre na Idade do Bronze", "Entra en la Edad del Bronce", "Erreiche die Bronzezeit", "Вступите в бронзовый век", "Entrez dans l'âge du bronze", "Wejdź w epokę brązu", "進入青銅時代")),
    (13, False, 1, "gem_300", ("Reach the Common Era", "기원후 시대 도달", "紀元後に到達", "Chegue à Era Comum", "Llega a la era común", "Erreiche unsere Zeitrechnung", "Дойдите до нашей эры", "Atteignez notre ère", "Dotrzyj do naszej ery", "進入公元時代")),
    (14, False, 1, "idea_20", ("Reach the Middle Ages", "중세 도달", "中世に到達", "Chegue à Idade Média", "Llega a la Edad Media", "Erreiche das Mittelalter", "Дойдите до Средневековья", "Atteignez le Moyen Âge", "Dotrzyj do średniowiecza", "進入中世紀")),
    (15, False, 1, "idea_30", ("Reach the Age of Gunpowder", "화약 시대 도달", "火薬の時代に到達", "Chegue à Era da Pólvora", "Llega a la Era de la Pólvora", "Erreiche das Schießpulver-Zeitalter", "Дойдите до эпохи пороха", "Atteignez l'âge de la poudre", "Dotrzyj do epoki prochu", "進入火藥時代")),
    (16, False, 1, "idea_50", ("Reach the Modern Age", "근대 도달", "近代に到達", "Chegue à Era Moderna", "Llega a la Era Moderna", "Erreiche die Moderne", "Дойдите до Новейшего времени", "Atteignez l'ère moderne", "Dotrzyj do ery nowoczesnej", "進入現代")),
    (17, False, 1, "gem_3000", ("Reach the Future", "미래 도달", "未来に到達", "Chegue ao Futuro", "Llega al Futuro", "Erreiche die Zukunft", "Дойдите до будущего", "Atteignez le futur", "Dotrzyj do przyszłości", "進入未來")),
    (18, True, 3, "idea_5", ("Buy 3 times in the shop", "상점에서 3회 구매", "ショップで3回購入", "Compre 3 vezes na loja", "Compra 3 veces en la tienda", "Kaufe 3-mal im Shop", "Совершите 3 покупки в магазине", "Achetez 3 fois en boutique", "Kup 3 razy w sklepie", "在商店購買3次")),
    (19, False, 4, "gem_150", ("Visit the camp on 3 more days", "3일 더 진지 방문", "あと3日陣地を訪れる", "Visite o acampamento em mais 3 dias", "Visita el campamento 3 días más", "Besuche das Lager an 3 weiteren Tagen", "Заходите в лагерь ещё 3 дня", "Visitez le camp 3 jours de plus", "Odwiedź obóz przez 3 kolejne dni", "再訪營地3天")),
    (20, False, 8, "gem_300", ("Visit the camp on 7 more days", "7일 더 진지 방문", "あと7日陣地を訪れる", "Visite o acampamento em mais 7 dias", "Visita el campamento 7 días más", "Besuche das Lager an 7 weiteren Tagen", "Заходите в лагерь ещё 7 дней", "Visitez le camp 7 jours de plus", "Odwiedź obóz przez 7 kolejnych dni", "再訪營地7天")),
    (21, False, 15, "idea_30", ("Visit the camp on 14 more days", "14일 더 진지 방문", "あと14日陣地を訪れる", "Visite o acampamento em mais 14 dias", "Visita el campamento 14 días más", "Besuche das Lager an 14 weiteren Tagen", "Заходите в лагерь ещё 14 дней", "Visitez le camp 14 jours de plus", "Odwiedź obóz przez 14 kolejnych dni", "再訪營地14天")),
    (22, False, 31, "gem_1500", ("Visit the camp on 30 more days", "30일 더 진지 방문", "あと30日陣地を訪れる", "Visite o acampamento em mais 30 dias", "Visita el campamento 30 días más", "Besuche das Lager an 30 weiteren Tagen", "Заходите в лагерь ещё 30 дней", "Visitez le camp 30 jours de plus", "Odwiedź obóz przez 30 kolejnych dni", "再訪營地30天")),
    (23, True, 1, "idea_3", ("Clear a new map", "새 지도 클리어", "新しいマップをクリア", "Vença um novo mapa", "Supera un mapa nuevo", "Schließe eine neue Karte ab", "Пройдите новую карту", "Terminez une nouvelle carte", "Ukończ nową mapę", "通關新地圖")),
    (24, True, 20, "idea_5", ("Buy 20 leader upgrades", "지도자 강화 20회 구매", "リーダー強化を20回購入", "Compre 20 melhorias do líder", "Compra 20 mejoras del líder", "Kaufe 20 Anführer-Verbesserungen", "Купите 20 улучшений лидера", "Achetez 20 améliorations du chef", "Kup 20 ulepszeń przywódcy", "購買20次領袖強化")),
    (25, True, 50, "gem_30", ("Defeat 50 zombies", "좀비 50마리 처치", "ゾンビを50体撃破", "Derrote 50 zumbis", "Derrota a 50 zombis", "Besiege 50 Zombies", "Уничтожьте 50 зомби", "Éliminez 50 zombies", "Pokonaj 50 zombie", "擊敗50隻殭屍")),
    (26, False, 1, "gem_2000", ("Research Orbital Defense", "궤도 방어 연구", "軌道防衛を研究", "Pesquise Defesa Orbital", "Investiga Defensa Orbital", "Erforsche Orbitale Verteidigung", "Изучите орбитальную оборону", "Recherchez la défense orbitale", "Zbadaj obronę orbitalną", "研究軌道防禦")),
    (27, False, 1, "gem_1500", ("Research Robotics", "로봇 공학 연구", "ロボット工学を研究", "Pesquise Robótica", "Investiga Robótica", "Erforsche Robotik", "Изучите робототехнику", "Recherchez la robotique", "Zbadaj robotykę", "研究機械人學")),
    (28, False, 1, "gem_800", ("Research Armor Plating", "장갑판 연구", "装甲板を研究", "Pesquise Blindagem", "Investiga Blindaje", "Erforsche Panzerung", "Изучите броню", "Recherchez le blindage", "Zbadaj opancerzenie", "研究裝甲板")),
    (29, False, 1, "gem_700", ("Research Trench Warfare", "참호전 연구", "塹壕戦を研究", "Pesquise Guerra de Trincheiras", "Investiga Guerra de Trincheras", "Erforsche Grabenkrieg", "Изучите окопную войну", "Recherchez la guerre des tranchées", "Zbadaj wojnę okopową", "研究壕溝戰")),
    (30, False, 1, "idea_20", ("Research the Combustion Engine", "내연 기관 연구", "内燃機関を研究", "Pesquise o Motor a Combustão", "Investiga el Motor de Combustión", "Erforsche den Verbrennungsmotor", "Изучите двигатель внутреннего сгорания", "Recherchez le moteur à combustion", "Zbadaj silnik spalinowy", "研究內燃機")),
    (31, False, 1, "gem_1000", ("Research Global Positioning", "위성 항법 연구", "衛星測位を研究", "Pesquise Posicionamento Global", "Investiga Posicionamiento Global", "Erforsche Satellitennavigation", "Изучите спутниковую навигацию", "Recherchez la géolocalisation", "Zbadaj nawigację satelitarną", "研究衛星定位")),
    (32, False, 1, "gem_400", ("Research Physics", "물리학 연구", "物理学を研究", "Pesquise Física", "Investiga Física", "Erforsche Physik", "Изучите физику", "Recherchez la physique", "Zbadaj fizykę", "研究物理學")),
    (33, False, 1, "idea_15", ("Research Vaccination", "예방 접종 연구", "予防接種を研究", "Pesquise Vacinação", "Investiga Vacunación", "Erforsche Impfung", "Изучите вакцинацию", "Recherchez la vaccination", "Zbadaj szczepienia", "研究疫苗接種")),
    (34, False, 1, "gem_250", ("Research Incendiaries", "소이탄 연구", "焼夷兵器を研究", "Pesquise Incendiários", "Investiga Incendiarios", "Erforsche Brandwaffen", "Изучите зажигательные смеси", "Recherchez les incendiaires", "Zbadaj środki zapalające", "研究燃燒武器")),
    (35, False, 1, "idea_10", ("Research Black Powder", "흑색 화약 연구", "黒色火薬を研究", "Pesquise Pólvora Negra", "Investiga Pólvora Negra", "Erforsche Schwarzpulver", "Изучите чёрный порох", "Recherchez la poudre noire", "Zbadaj czarny proch", "研究黑火藥")),
    (36, False, 1, "gem_2500", ("Research Quantum Computing", "양자 컴퓨팅 연구", "量子コンピューティングを研究", "Pesquise Computação Quântica", "Investiga Computación Cuántica", "Erforsche Quantencomputer", "Изучите квантовые вычисления", "Recherchez l'informatique quantique", "Zbadaj komputery kwantowe", "研究量子運算")),
    (37, False, 1, "idea_5", ("Open the quest board", "퀘스트 창 열기", "クエスト画面を開く", "Abra o quadro de missões", "Abre el tablón de misiones", "Öffne die Quest-Tafel", "Откройте доску заданий", "Ouvrez le tableau des quêtes", "Otwórz tablicę zadań", "打開任務面板")),
]
QUESTS_OUT_OF_PLAY = {1, 4}

# Tutorial step texts, step id = position
TUTORIAL = [
    ("Welcome, commander! Tap the empty research slot to start your first research.", "환영합니다, 사령관님! 빈 연구 슬롯을 눌러 첫 연구를 시작하세요.", "ようこそ、司令官！空いている研究スロットをタップして最初の研究を始めよう。", "Bem-vindo, comandante! Toque no espaço de pesquisa vazio para começar sua primeira pesquisa.", "¡Bienvenido, comandante! Toca la ranura de investigación vacía para empezar tu primera investigación.", "Willkommen, Kommandant! Tippe auf den freien Forschungsplatz, um deine erste Forschung zu starten.", "Добро пожаловать, командир! Нажмите на пустой слот, чтобы начать первое исследование.", "Bienvenue, commandant ! Touchez l'emplacement de recherche libre pour lancer votre première recherche.", "Witaj, dowódco! Dotknij wolnego miejsca na badania, by rozpocząć pierwsze badanie.", "歡迎，指揮官！點擊空的研究欄位，開始你的第一項研究。"),
    ("Choose Fire. It costs nothing.", "불을 선택하세요. 비용이 들지 않습니다.", "「火」を選ぼう。費用はかからないよ。", "Escolha Fogo. Não custa nada.", "Elige Fuego. No cuesta nada.", "Wähle Feuer. Es kostet nichts.", "Выберите «Огонь». Это бесплатно.", "Choisissez Feu. C'est gratuit.", "Wybierz Ogień. Nic nie kosztuje.", "選擇「火」，不需要任何花費。"),
    ("Tap Research to start it.", "연구 버튼을 눌러 시작하세요.", "「研究」をタップして始めよう。", "Toque em Pesquisar para começar.", "Toca Investigar para empezar.", "Tippe auf Erforschen, um zu beginnen.", "Нажмите «Исследовать», чтобы начать.", "Touchez Rechercher pour commencer.", "Dotknij Badaj, aby zacząć.", "點擊「研究」開始。"),
    ("Research takes time. This one is quick, so wait a moment.", "연구에는 시간이 걸립니다. 이번 연구는 금방 끝나니 잠시 기다리세요.", "研究には時間がかかる。今回はすぐ終わるので少し待とう。", "Pesquisas levam tempo. Esta é rápida, espere um momento.", "Investigar lleva tiempo. Esta es rápida, espera un momento.", "Forschung braucht Zeit. Diese geht schnell, warte kurz.", "Исследования требуют времени. Это короткое, подождите немного.", "La recherche prend du temps. Celle-ci est rapide, patientez un instant.", "Badania wymagają czasu. To jest krótkie, poczekaj chwilę.", "研究需要時間，這一項很快，請稍等。"),
    ("The research is done! Tap the slot to collect its reward.", "연구가 끝났습니다! 슬롯을 눌러 보상을 받으세요.", "研究が完了した！スロットをタップして報酬を受け取ろう。", "A pesquisa terminou! Toque no espaço para coletar a recompensa.", "¡Investigación terminada! Toca la ranura para recoger la recompensa.", "Die Forschung ist fertig! Tippe auf den Platz, um die Belohnung zu holen.", "Исследование завершено! Нажмите на слот, чтобы забрать награду.", "La recherche est terminée ! Touchez l'emplacement pour récupérer la récompense.", "Badanie zakończone! Dotknij miejsca, by odebrać nagrodę.", "研究完成了！點擊欄位領取獎勵。"),
    ("Open My Research to see every research and its extra reward.", "나의 연구를 열어 모든 연구와 추가 보상을 확인하세요.", "マイ研究を開いて、すべての研究と追加報酬を見てみよう。", "Abra Minhas pesquisas para ver todas as pesquisas e a recompensa extra.", "Abre Mis investigaciones para ver todas y su premio extra.", "Öffne Meine Forschung, um alle Forschungen und ihre Extra-Belohnung zu sehen.", "Откройте «Мои исследования», чтобы увидеть все исследования и бонусы.", "Ouvrez Mes recherches pour voir toutes les recherches et leur bonus.", "Otwórz Moje badania, by zobaczyć wszystkie badania i dodatkowe nagrody.", "打開「我的研究」查看所有研究及額外獎勵。"),
    ("Now make your leader stronger. Tap Upgrade.", "이제 지도자를 강하게 만드세요. 강화 버튼을 누르세요.", "次はリーダーを強くしよう。「強化」をタップ。", "Agora fortaleça seu líder. Toque em Melhorar.", "Ahora fortalece a tu líder. Toca Mejorar.", "Mach jetzt deinen Anführer stärker. Tippe auf Verbessern.", "Теперь усильте лидера. Нажмите «Улучшить».", "Renforcez maintenant votre chef. Touchez Améliorer.", "Teraz wzmocnij przywódcę. Dotknij Ulepsz.", "現在來強化你的領袖，點擊「強化」。"),
    ("Tap an unlocked stat to raise it with gems.", "잠금 해제된 능력치를 눌러 보석으로 올리세요.", "解放済みの能力をタップしてジェムで上げよう。", "Toque num atributo desbloqueado para aumentá-lo com gemas.", "Toca un atributo desbloqueado para subirlo con gemas.", "Tippe auf einen freigeschalteten Wert, um ihn mit Edelsteinen zu steigern.", "Нажмите на открытую характеристику, чтобы улучшить её за самоцветы.", "Touchez une caractéristique débloquée pour l'augmenter avec des gemmes.", "Dotknij odblokowanej cechy, by podnieść ją za klejnoty.", "點擊已解鎖的能力，用寶石提升它。"),
    ("Tap the leader info button to see all your stats.", "지도자 정보 버튼을 눌러 모든 능력치를 확인하세요.", "リーダー情報ボタンをタップして全能力を確認しよう。", "Toque em Info do líder para ver todos os atributos.", "Toca Info del líder para ver todos tus atributos.", "Tippe auf Anführer-Info, um alle Werte zu sehen.", "Нажмите «О лидере», чтобы увидеть все характеристики.", "Touchez Infos du chef pour voir toutes vos caractéristiques.", "Dotknij Informacje o przywódcy, by zobaczyć wszystkie cechy.", "點擊領袖資訊查看所有能力。"),
    ("Time to fight! Tap Battle to defend your land.", "싸울 시간입니다! 전투를 눌러 땅을 지키세요.", "戦いの時だ！「出撃」をタップして土地を守ろう。", "Hora de lutar! Toque em Batalha para defender sua terra.", "¡A luchar! Toca Batalla para defender tu tierra.", "Zeit zu kämpfen! Tippe auf Kampf, um dein Land zu verteidigen.", "Пора сражаться! Нажмите «В бой», чтобы защитить свою землю.", "Place au combat ! Touchez Combat pour défendre votre terre.", "Czas walczyć! Dotknij Bitwa, by bronić swojej ziemi.", "是時候戰鬥了！點擊「出戰」保衛你的土地。"),
    ("Zombies! Open Soldiers and produce a soldier. The first new one is free.", "좀비다! 병사 창을 열고 병사를 생산하세요. 첫 새 병사는 무료입니다.", "ゾンビだ！兵士を開いて兵士を生産しよう。最初の新兵は無料だ。", "Zumbis! Abra Soldados e produza um soldado. O primeiro novo é grátis.", "¡Zombis! Abre Soldados y produce un soldado. El primero nuevo es gratis.", "Zombies! Öffne Soldaten und bilde einen Soldaten aus. Der erste neue ist gratis.", "Зомби! Откройте «Воины» и создайте воина. Первый новый — бесплатно.", "Des zombies ! Ouvrez Soldats et produisez un soldat. Le premier nouveau est gratuit.", "Zombie! Otwórz Żołnierze i wyprodukuj żołnierza. Pierwszy nowy jest darmowy.", "殭屍來了！打開士兵並生產一名士兵，第一個新兵免費。"),
    ("Now open Camps and build a better camp. It holds more soldiers.", "이제 진지 창을 열고 더 좋은 진지를 지으세요. 더 많은 병사를 수용합니다.", "次は陣地を開いてより良い陣地を建てよう。兵士をもっと置けるよ。", "Agora abra Acampamentos e construa um melhor. Ele comporta mais soldados.", "Ahora abre Campamentos y construye uno mejor. Admite más soldados.", "Öffne jetzt Lager und baue ein besseres. Es fasst mehr Soldaten.", "Теперь откройте «Лагеря» и постройте лагерь получше. Он вмещает больше воинов.", "Ouvrez maintenant Camps et construisez un meilleur camp. Il accueille plus de soldats.", "Teraz otwórz Obozy i zbuduj lepszy obóz. Mieści więcej żołnierzy.", "現在打開營地並建造更好的營地，可容納更多士兵。"),
    ("Open Upgrade and buy the attack and the health upgrade.", "강화 창을 열고 공격력과 체력 강화를 구매하세요.", "強化を開いて攻撃力と体力の強化を購入しよう。", "Abra Melhorar e compre as melhorias de ataque e de vida.", "Abre Mejorar y compra las mejoras de ataque y de salud.", "Öffne Verbessern und kaufe die Angriffs- und die Lebenspunkte-Verbesserung.", "Откройте «Улучшить» и купите улучшения атаки и здоровья.", "Ouvrez Améliorer et achetez les améliorations d'attaque et de santé.", "Otwórz Ulepsz i kup ulepszenia ataku i zdrowia.", "打開強化，購買攻擊強化和生命強化。"),
    ("Tap Select All to select every soldier.", "전체 선택을 눌러 모든 병사를 선택하세요.", "「全選択」をタップして全兵士を選ぼう。", "Toque em Selecionar tudo para escolher todos os soldados.", "Toca Seleccionar todo para elegir a todos los soldados.", "Tippe auf Alle wählen, um jeden Soldaten auszuwählen.", "Нажмите «Выбрать всех», чтобы выбрать всех воинов.", "Touchez Tout sélectionner pour choisir tous les soldats.", "Dotknij Zaznacz wszystkich, by wybrać każdego żołnierza.", "點擊「全選」選取所有士兵。"),
    ("Tap Hold: selected soldiers keep their place and fight from there.", "대기를 누르세요. 선택한 병사가 그 자리를 지키며 싸웁니다.", "「待機」をタップ。選んだ兵士はその場で戦うよ。", "Toque em Segurar: os soldados escolhidos ficam no lugar e lutam dali.", "Toca Mantener: los soldados elegidos se quedan en su sitio y luchan desde ahí.", "Tippe auf Halten: Die gewählten Soldaten bleiben stehen und kämpfen von dort.", "Нажмите «Стоять»: выбранные воины держат позицию и сражаются с места.", "Touchez Tenir : les soldats choisis restent en place et combattent de là.", "Dotknij Stój: wybrani żołnierze zostają na miejscu i walczą stamtąd.", "點擊「待命」：選取的士兵會原地戰鬥。"),
    ("Tap Back Home to send selected soldiers back to the camp.", "귀환을 누르면 선택한 병사가 진지로 돌아갑니다.", "「帰還」をタップすると選んだ兵士が陣地に戻るよ。", "Toque em Voltar para mandar os soldados escolhidos ao acampamento.", "Toca Volver para enviar a los soldados elegidos al campamento.", "Tippe auf Heimkehr, um die gewählten Soldaten ins Lager zu schicken.", "Нажмите «Домой», чтобы отправить выбранных воинов в лагерь.", "Touchez Retour pour renvoyer les soldats choisis au camp.", "Dotknij Powrót, by odesłać wybranych żołnierzy do obozu.", "點擊「返回」讓選取的士兵回到營地。"),
    ("Tap the ground to move selected soldiers, or tap a zombie to attack it. Drag the field to look along the road.",
     "땅을 누르면 선택한 병사가 이동하고, 좀비를 누르면 공격합니다. 전장을 끌어서 길을 따라 살펴보세요.",
     "地面をタップで選んだ兵士が移動、ゾンビをタップで攻撃するよ。戦場をドラッグして道の先を見よう。",
     "Toque no chão para mover os soldados escolhidos, ou num zumbi para atacá-lo. Arraste o campo para ver a estrada.",
     "Toca el suelo para mover a los soldados elegidos, o un zombi para atacarlo. Arrastra el campo para ver el camino.",
     "Tippe auf den Boden, um Soldaten zu bewegen, oder auf einen Zombie, um ihn anzugreifen. Ziehe das Feld, um die Straße entlangzusehen.",
     "Нажмите на землю, чтобы передвинуть воинов, или на зомби, чтобы атаковать. Перетащите поле, чтобы осмотреть дорогу.",
     "Touchez le sol pour déplacer les soldats choisis, ou un zombie pour l'attaquer. Faites glisser le terrain pour suivre la route.",
     "Dotknij ziemi, by przesunąć żołnierzy, lub zombie, by go zaatakować. Przeciągnij pole, by spojrzeć wzdłuż drogi.",
     "點擊地面移動選取的士兵，點擊殭屍即可攻擊。拖曳戰場可沿著道路查看。"),
    ("Coins arrive every few seconds. Survive every wave to clear the map. Good luck!", "코인은 몇 초마다 들어옵니다. 모든 웨이브를 버텨 지도를 클리어하세요. 행운을 빕니다!", "コインは数秒ごとに入る。全ウェーブを耐えてマップをクリアしよう。健闘を祈る！", "Moedas chegam a cada poucos segundos. Sobreviva a todas as ondas para vencer o mapa. Boa sorte!", "Las monedas llegan cada pocos segundos. Sobrevive a todas las oleadas para superar el mapa. ¡Suerte!", "Alle paar Sekunden kommen Münzen. Überstehe jede Welle, um die Karte zu schaffen. Viel Glück!", "Монеты приходят каждые несколько секунд. Переживите все волны, чтобы пройти карту. Удачи!", "Les pièces arrivent toutes les quelques secondes. Survivez à chaque vague pour terminer la carte. Bonne chance !", "Monety wpływają co kilka sekund. Przetrwaj wszystkie fale, by ukończyć mapę. Powodzenia!", "金幣每隔幾秒就會入帳。撐過所有波次即可通關。祝你好運！"),
]

# News rows: id, reward, name, desc
NEWS = [
    (0, "", ("Welcome to Idle Korveland", "아이들 코르벨란드에 오신 것을 환영합니다", "アイドル・コルベランドへようこそ", "Bem-vindo a Idle Korveland", "Bienvenido a Idle Korveland", "Willkommen in Idle Korveland", "Добро пожаловать в Idle Korveland", "Bienvenue dans Idle Korveland", "Witaj w Idle Korveland", "歡迎來到放置科爾維蘭"),
     ("Lead your people from the first fire to the stars, and hold back the undead on every map.", "첫 불씨에서 별까지 백성을 이끌고, 모든 지도에서 언데드를 막아내세요.", "最初の火から星々まで民を導き、すべてのマップでアンデッドを食い止めよう。", "Guie seu povo do primeiro fogo até as estrelas e contenha os mortos-vivos em cada mapa.", "Guía a tu pueblo del primer fuego a las estrellas y detén a los no muertos en cada mapa.", "Führe dein Volk vom ersten Feuer bis zu den Sternen und halte die Untoten auf jeder Karte auf.", "Проведите свой народ от первого огня до звёзд и сдержите нежить на каждой карте.", "Menez votre peuple du premier feu jusqu'aux étoiles et repoussez les morts-vivants sur chaque carte.", "Poprowadź swój lud od pierwszego ognia do gwiazd i powstrzymaj nieumarłych na każdej mapie.", "帶領你的子民從第一把火走向星辰，在每張地圖上擋住不死者。")),
    (1, "", ("Gem Bank is open", "보석 은행 개장", "ジェム銀行オープン", "O Banco de Gemas abriu", "Abre el Banco de Gemas", "Die Edelsteinbank hat geöffnet", "Банк самоцветов открыт", "La banque de gemmes est ouverte", "Bank klejnotów otwarty", "寶石銀行開幕"),
     ("Deposit gems for 1 to 7 days and get them back with up to 50% interest.", "보석을 1~7일 동안 맡기고 최대 50% 이자와 함께 돌려받으세요.", "ジェムを1〜7日預けると、最大50%の利息付きで戻ってくるよ。", "Deposite gemas por 1 a 7 dias e receba de volta com até 50% de juros.", "Deposita gemas de 1 a 7 días y recupéralas con hasta un 50% de interés.", "Zahle Edelsteine für 1 bis 7 Tage ein und erhalte sie mit bis zu 50 % Zinsen zurück.", "Вносите самоцветы на срок от 1 до 7 дней и получайте их с процентами до 50%.", "Déposez des gemmes de 1 à 7 jours et récupérez-les avec jusqu'à 50 % d'intérêts.", "Wpłać klejnoty na 1 do 7 dni i odbierz je z odsetkami do 50%.", "存入寶石1至7天，最高可連同50%利息一起領回。")),
]

# Fund steps: ideas spent in total, second-lane gems, second-lane ideas
FUND = [
    (10, 100, 0), (25, 150, 2), (50, 200, 0), (100, 300, 5), (175, 400, 0), (250, 500, 8), (350, 600, 0),
    (500, 800, 12), (700, 1000, 0), (900, 1200, 15), (1200, 1500, 0), (1500, 1800, 20), (2000, 2200, 0),
    (2500, 2600, 25), (3000, 3000, 0), (3600, 3500, 30), (4300, 4000, 0), (5000, 5000, 40),
]
