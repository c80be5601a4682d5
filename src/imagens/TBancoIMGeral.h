#pragma once

#include <QImage>
#include <QWidget>

class ImageStore;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TCheckDBGrid;
class Transaction;
struct ReportDocument;

// The general document frame: every document of the images table, found by its group
// ("Tipo", ARQUIVO) and owner key ("Sub-Tipo", TIPO), on the image store's general rules. The
// company register shows it on its "Arquivo Digital" page; it opens its list itself.
class TBancoIMGeral : public QWidget {
    Q_OBJECT
public:
    explicit TBancoIMGeral(QWidget *parent = nullptr, Transaction *TransImagens = nullptr);
    ~TBancoIMGeral() override;

    ImageStore &logica() const { return *m_logica; }

    void FrameEnter();
    void BitBtn4Click(); // "Buscar"
    void IncluirClick();
    void AlterarClick();
    void ConfirmarClick();
    void NaoConfirmarClick();
    void ArquivoClick(const QString &arquivo = {});
    void ImprimirClick();
    ReportDocument preparaImpressao(bool paraEmail);
    void emailxClick();
    void AuditoriaClick();
    void DBGrid4TitleClick(int coluna);

    QComboBox *w_Arquivo() const { return m_tipo; }
    QComboBox *w_Codigo() const { return m_subTipo; }
    TCheckDBGrid *grade() const { return m_grade; }
    QAbstractButton *botao(const QString &nome) const;
    QImage figuraAtual() const { return m_figura; }
    QString Estado() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void criaTela();
    void atualizaEstado();
    void ObtemImagem();
    void menuDocumento(const QString &legenda);

    ImageStore *m_logica;
    TCheckDBGrid *m_grade = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_subTipo = nullptr;
    QLabel *m_estado = nullptr;
    QLabel *m_foto = nullptr;
    QLabel *m_barraStatus = nullptr;
    QTabWidget *m_paginas = nullptr;
    QPlainTextEdit *m_observacoes = nullptr;
    QCheckBox *m_direto = nullptr;
    QCheckBox *m_paisagem = nullptr;
    QCheckBox *m_redimensiona = nullptr;
    QCheckBox *m_cabecalho = nullptr;
    class FieldBinder *m_binder = nullptr;
    QImage m_figura;
    bool m_primeiraVez = true;
    bool m_buscando = false;
};
