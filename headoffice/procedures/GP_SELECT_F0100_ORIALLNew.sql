-- The customers of a company, every store (a member may use any store of the
-- company); with a date (yyyy-mm-dd), only those changed on or after that day.
-- Passwords and identity numbers never leave the head office.
SELECT
       ABCMCD, ABBUUT, ABADNB, ABADTY, ABNAME, ABSNAM, ABZIP, ABADDR, ABOWNR, ABSANO,
       ABBUCD, ABITEM, ABTEL1, ABTEL2, ABTEL3, ABFAX, ABMOBI, ABSMFL, ABMAIL, ABMLFL,
       ABDAMD, ABSEME, ABKSGU, ABTXGU, ABKJDT, ABBANK, ABKJNO, ABYKJU, ABSZIP, ABSADD,
       ABGGGU, ABLTME, ABSTDT, ABEDDT, ABCARD, ABSEX, ABBIDT, ABYMGU1, ABWEDT, ABYMGU2,
       ABWDFL, ABGADT, ABPJAN, ABSJAN, ABMJAN, ABGRAD, ABJUJI, ABGAJI, ABDCRT, ABISDT,
       ABTSDT, ABHAKB, ABJIKJ, ABJIKC, ABJIKK, ABBUSE, ABPATY, ABPAY, ABBAR, ABRFID,
       ABKEPS, ABSTTM, ABEDTM, ABCPFL, ABTPFL, ABPDAY, ABPST1, ABPST2, ABBSTDT,
       ABBEDDT, ABBONB, ABSESA, ABUSFL, ABBUM1, ABBUM2, ABBUM3, ABBUM4, ABBUM5, ABJCGU,
       ABJJGU, ABKYTY, ABPSRT, ABJEFL, ABPJDT, ABPJTM, ABSJDT, ABSJTM, ABWORK, ABPGID,
       ABLADT, ABRNAM, ABRBDT, ABYULC, ABROFF, ABSLCD, ABPUSR, ABUSER, ABBSER, ABUSGRP,
       ABUSGRO, ABUSERW, ABMSGTYPE, ABNETID, ABreqdate, ABprocdate, ABstatus,
       ABSendcnt, ABexcltm, ABDWel, ABHname, ABHrel, ABARmypym, ABARmygrad, ABARmypri,
       ABARmyjymd, ABARmydymd, ABARmyyequi, ABARmyrank, ABpbodycm, ABpbodykg,
       ABpbodylse, ABpbodyrse, ABpbodybl, ABpbodyre, ABpbodyho, ABpbodysk, ABuseSW,
       ABuseSWbigo, ABIComp, ABIID, ABIUsrnm, ABITel, ABITERM, ABRAddr, ABPOSCNT,
       ABPRTYN, ABVRTAMT, abdnbcmcd, abdnbbuut, abbuycnt, abacmlpt, ABATTND, ABSMSMOBI,
       ABSMSFL, ABoffinwon, ABtecinwon, ABworinwon, ABkitinwon, ABPERDT, abacmlAmt,
       abLaVtDt, abcalcgb, abMatyn, abitnbprtyn, abBiGo, ABPOrderYn, ABPAYYEAR,
       ABRTNPLACE, ABBRAND, ABSAEBGB, ABTELSRCH, ABMOBSRCH
  FROM F0100
 WHERE ABCMCD = :A_CMCD
   AND (:A_date = '' OR CAST(ABLADT AS VARCHAR(30)) >= :A_date)
 ORDER BY ABBUUT, ABADNB;
