-- The items of the staff discount pattern (직원 할인 10%) may take pattern
-- discounts: an item without IMHIFL never takes one, so the pattern gave
-- nothing on any of its own items.
UPDATE F0200 SET IMHIFL = 1
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB IN ('1001', '1005', '3001', '3002');
