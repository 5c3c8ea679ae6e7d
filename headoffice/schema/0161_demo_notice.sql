-- The demo store's notice on the customer display's scrolling line.
INSERT INTO F4502 (CACMCD, CABUUT, CADATE, CASUBJ, CACMMT, CALADT)
VALUES ('9999', '9999', '20260101', '이달의 행사',
        '<B>어서 오세요!</B> 이달의 행사: <FONT COLOR="#C00000">아메리카노 1+1</FONT> (오후 2시~4시)',
        '2026-01-01 09:00:00')
ON CONFLICT (CACMCD, CABUUT) DO NOTHING;
