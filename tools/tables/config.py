"""Game settings, the "config" section of the strs file.  Values are written as text."""

CONFIG = [
    # battle start
    ("default_coin", "100"),
    ("default_unit_id", "499"),
    # every enemy shares these (percent, except the flat critical bonus)
    ("enemy_default_hit_rate", "70"),
    ("enemy_default_critical_rate", "5"),
    ("enemy_default_critical_damage", "4"),
    ("enemy_default_dp_rate", "20"),
    # player units: base values that do not come from the unit table
    ("default_dodge_rate", "0.03"),
    ("default_extra_resource", "5"),
    ("default_extra_resource_rate", "0.1"),
    # one level of a leader stat or an in-battle upgrade:
    # rate stats grow by this fraction of their base, fixed stats by this amount
    ("increase_hp", "0.05"),
    ("increase_hp_regeneration", "0.05"),
    ("increase_ap", "0.05"),
    ("increase_ap_speed", "0.03"),
    ("increase_ap_range", "0.03"),
    ("increase_move_speed", "0.03"),
    ("increase_sight", "0.03"),
    ("increase_splash_range", "0.05"),
    ("increase_critical_damage", "0.05"),
    ("increase_dp", "0.05"),
    ("increase_hit_rate", "0.01"),
    ("increase_critical_rate", "0.01"),
    ("increase_dp_rate", "0.01"),
    ("increase_dodge_rate", "0.01"),
    ("increase_extra_resource", "1"),
    ("increase_extra_resource_rate", "0.01"),
    # idea pieces (100 make one idea)
    ("increase_ideapiece_levelup", "50"),
    ("increase_ideapiece_research_start", "10"),
    ("increase_ideapiece_research_complete", "25"),
    ("increase_ideapiece_upgrade", "10"),
    ("increase_ideapiece_quest", "25"),
    # a clear pays a whole idea, so a new player's first clear buys the research after Fire
    ("increase_ideapiece_mapclear", "100"),
    ("increase_ideapiece_watchad", "20"),
    # research
    ("weight_time_to_complete_research", "0.3"),
    ("cooltime_ad_reduce_research", "600"),
    ("default_unlock_tech_slot_cost_1", "300"),
    ("default_unlock_tech_slot_cost_2", "1500"),
    # links: the studio's real addresses go here before release
    ("url_privacy_kr", "https://brannowfell.example/korveland/privacy/kr"),
    ("url_privacy_en", "https://brannowfell.example/korveland/privacy/en"),
    ("url_email", "support@brannowfell.example"),
    ("url_store_google", "https://brannowfell.example/korveland/store/android"),
    ("url_store_apple", "https://brannowfell.example/korveland/store/ios"),
    # country lists (lower-case ISO codes)
    ("country_gdpr", "at,be,bg,hr,cy,cz,dk,ee,fi,fr,de,gr,hu,ie,it,lv,lt,lu,mt,nl,pl,pt,ro,sk,si,es,se,is,li,no,gb,ch"),
    ("country_code_limit_interstitial", "kr.jp.tw.hk"),
]
