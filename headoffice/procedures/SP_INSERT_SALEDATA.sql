-- Receives one sale batch of a terminal's log. A batch that arrived before
-- (same company, store, date, terminal and number) is kept as it was, so a
-- terminal may safely send a batch again.
INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLLADT, TLRCDT)
VALUES (:a_cmcd, :a_buut, :a_date, :a_poid, :a_numb, :a_data, :a_ladt,
        CURRENT_TIMESTAMP)
ON CONFLICT (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB) DO NOTHING;
