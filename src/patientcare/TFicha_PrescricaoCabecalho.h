#pragma once

#include "patientcare/TFicha_Prescricao.h"

#include "data/Query.h"

#include <QDate>
#include <QDateTime>

// What the sheet's header, patient block and summary print for one prescription, read from its
// own attendance, patient, plan and prescriber; empty when the prescription does not exist.
struct TFicha_Prescricao::Cabecalho {
    bool existe = false;
    QString numero;
    int codigocps = 0;
    QString codigopac;
    QString nome, mae, apelido;
    QDateTime dataHora;
    QDateTime validade;
    QDate admissao;
    QDate nascimento;
    QString convenio;
    QString cid;
    QString codigopla;
    QString paraCasa, intercorrencia;
    bool nutricao = false;
    QString evolucao, repouso, isolamento;
    QString queixa, exame;
    // The physician's notes as written (bold, italics, alignment), for the sheet's rich text.
    QString evolucaoHtml, queixaHtml, exameHtml;
    QString temperatura, pa, fc, fr, spo2, peso, hgt;
    QString medico, crm, ufcrm, tituloPresc;
    QString digitador, impresso;
    bool mostraValidade = false, mostraAdmissao = false;
    bool cabecalhosSecao = true;
    bool semCarimbo = false;
    bool digital = false;
};
