/*
  Restricted-use antibiotic requests the clinical system wrote for José (attendance 1, the
  ceftriaxone of his prescription 1): one signed by the first professional, one naming no
  professional.
*/

INSERT INTO REL_USO_ANTIBIOTICO (CPS, PRESCRICAO, DATA, NOMEPAC, DIAGNOSTICO, ANTIMICROBIANO1, DOSEDIARIA1, VIA1,
    TEMPO1, INICIO1, FINAL1, ANTIMICROBIANO2, DOSEDIARIA2, VIA2, TEMPO2, INICIO2, FINAL2, JUSTIFICATIVA,
    PLANOTERAPEUTICO, USER1, DATAUSER1, IP, VERSAO)
VALUES (1, 1, CURRENT_DATE, 'JOSÉ CARLOS DA SILVA', 'PNEUMONIA ADQUIRIDA NA COMUNIDADE',
    'CEFTRIAXONA', '2 g', 'EV', '7', CURRENT_DATE, CURRENT_DATE + 7,
    'AZITROMICINA', '500 mg', 'VO', '5', CURRENT_DATE, CURRENT_DATE + 5,
    'Febre persistente e infiltrado em base direita; sem resposta à amoxicilina (alergia relatada).',
    'Reavaliar em 72 horas com hemograma e PCR; trocar para via oral se afebril.', 1, CURRENT_TIMESTAMP,
    '10.0.0.61', 'Prontuario-demo');

INSERT INTO REL_USO_ANTIBIOTICO (CPS, PRESCRICAO, DATA, NOMEPAC, DIAGNOSTICO, ANTIMICROBIANO1, DOSEDIARIA1, VIA1,
    TEMPO1, INICIO1, FINAL1, JUSTIFICATIVA, USER1, DATAUSER1, IP, VERSAO)
VALUES (1, 1, CURRENT_DATE - 1, 'JOSÉ CARLOS DA SILVA', 'INFECÇÃO URINÁRIA', 'CIPROFLOXACINO', '800 mg', 'VO', '7',
    CURRENT_DATE - 1, CURRENT_DATE + 6, 'Urocultura positiva.', 0, CURRENT_TIMESTAMP, '10.0.0.61', 'Prontuario-demo');
