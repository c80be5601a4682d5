/*
  Demo: the remaining ways a health plan prices a material or medicine.
  - IPSEMG (5) pays generics from the generic table, without a deflator below 1.
  - UNIMED BELO HORIZONTE (3) prices orthoses and prostheses by value band.
  - SULAMÉRICA SAÚDE (6) buys the 20 G catheter (138) in boxes of 10 and is
    charged the unit price (special price divided by its factor).
  - Injectable dipirona (2) has its package in the medicine guide.
  - SUS (2) is charged at cost.
  - BRADESCO SAÚDE (4) does not pay the foley catheter (147) on private-room
    guides and restricts it in intensive care.
*/

INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR, USER1, DATAUSER1)
VALUES ('CONVENIO5', 'DeflatorBrasindiceGenerico', 'Preços',
    'Tabela de genéricos sem deflator abaixo de 1', 'N', 1, CURRENT_TIMESTAMP);
INSERT INTO MATMEDPG (CODIGOMM, DATA, PRECO, USER1, DATA1) VALUES (1, CURRENT_DATE - 30, 0.095, 1, CURRENT_TIMESTAMP);
INSERT INTO MATMEDPG (CODIGOMM, DATA, PRECO, USER1, DATA1) VALUES (4, CURRENT_DATE - 30, 0.075, 1, CURRENT_TIMESTAMP);

INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR, USER1, DATAUSER1)
VALUES ('CONVENIO3', 'FaixaOrtProt', 'Preços',
    'Órteses e próteses pelo percentual da faixa de valor', 'S', 1, CURRENT_TIMESTAMP);
INSERT INTO CONVMATMEDFAIXA (CONVENIO, INICIO, FIM, VALOR1, VALOR2, TIPOMATMED, PERCENTUAL)
VALUES (3, CURRENT_DATE - 365, CURRENT_DATE + 365, 0, 100, '72000008', 12);
INSERT INTO CONVMATMEDFAIXA (CONVENIO, INICIO, FIM, VALOR1, VALOR2, TIPOMATMED, PERCENTUAL)
VALUES (3, CURRENT_DATE - 365, CURRENT_DATE + 365, 100.01, 999999, '72000008', 5);

INSERT INTO MATMEDCONV (CONVENIO, CODIGOMM, DATA, VALOR, BLOQUEADO, FATOR, USER1, DATA1)
VALUES (6, 138, NULL, 58.00, 'N', 10, 1, CURRENT_TIMESTAMP);

UPDATE MATMED SET MED_CODI = '0001', APR_CODI = '0001A' WHERE CODIGOMM = 2;
INSERT INTO BRASINDICE2 (APR_CODI, MED_CODI, APR_DESC, APR_QTDE)
VALUES ('0001A', '0001', 'CX 100 AMP 2 ML', 100);
INSERT INTO BRASINDICE3 (PRE_MEDI, PRE_APRE, PRE_DATA, PRE_EX1, PRE_EX2)
VALUES ('0001', '0001A', CURRENT_DATE - 30, 80.00, 95.00);

INSERT INTO MATMEDCONVREST (CODIGOMM, CONVENIO, INTER, APART, UTI, OBSERVACAO)
VALUES (147, 4, NULL, 'N', 'M', 'Incluído na diária de apartamento; na UTI, só com autorização');

-- SUS (2) is charged at the unit cost of the newest stock entry of each product.
INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR, USER1, DATAUSER1)
VALUES ('ESTOQUE', 'CustoMatMedSUS', 'Preços',
    'Convênios do grupo 10 (SUS) cobrados pelo custo da última entrada', 'S', 1, CURRENT_TIMESTAMP);
