import type { DictionaryRows } from './rows';

// Heads of host error texts that carry a detail after them ("请求失败: …",
// "文件不存在：/path"); the detail (a system message or a path) stays as it came.
export const hostErrorHeads: DictionaryRows = {
  '请求失败': { en: 'Request failed', de: 'Anfrage fehlgeschlagen', ja: 'リクエストに失敗しました', fr: 'La requête a échoué', es: 'La solicitud falló', ko: '요청에 실패했어요' },
  '读取页面失败': { en: 'Could not read the page', de: 'Die Seite konnte nicht gelesen werden', ja: 'ページを読み込めませんでした', fr: 'Impossible de lire la page', es: 'No se pudo leer la página', ko: '페이지를 읽지 못했어요' },
  '附件线程失败': { en: 'The attachment job failed', de: 'Der Anhangsvorgang ist fehlgeschlagen', ja: '添付ファイルの処理に失敗しました', fr: 'Le traitement de la pièce jointe a échoué', es: 'Falló el proceso del adjunto', ko: '첨부 작업에 실패했어요' },
  '抓取线程失败': { en: 'The fetch job failed', de: 'Der Abruf ist fehlgeschlagen', ja: '取得処理に失敗しました', fr: 'La récupération a échoué', es: 'Falló la descarga', ko: '가져오기 작업에 실패했어요' },
  '对话框线程失败': { en: 'The dialog could not be shown', de: 'Der Dialog konnte nicht angezeigt werden', ja: 'ダイアログを表示できませんでした', fr: 'La boîte de dialogue n’a pas pu s’afficher', es: 'No se pudo mostrar el diálogo', ko: '대화 상자를 열지 못했어요' },
  '文件写入失败': { en: 'Could not write the file', de: 'Die Datei konnte nicht geschrieben werden', ja: 'ファイルを書き込めませんでした', fr: 'Impossible d’écrire le fichier', es: 'No se pudo escribir el archivo', ko: '파일을 쓰지 못했어요' },
  '图片存档失败': { en: 'Could not store the picture', de: 'Das Bild konnte nicht gespeichert werden', ja: '画像を保存できませんでした', fr: 'Impossible d’enregistrer l’image', es: 'No se pudo guardar la imagen', ko: '이미지를 저장하지 못했어요' },
  '图片数据解码失败': { en: 'Could not decode the picture data', de: 'Die Bilddaten konnten nicht gelesen werden', ja: '画像データを読み取れませんでした', fr: 'Impossible de décoder les données de l’image', es: 'No se pudieron decodificar los datos de la imagen', ko: '이미지 데이터를 읽지 못했어요' },
  '文件不存在': { en: 'File not found', de: 'Datei nicht gefunden', ja: 'ファイルが見つかりません', fr: 'Fichier introuvable', es: 'No se encontró el archivo', ko: '파일을 찾을 수 없어요' },
  '暂不支持文件夹导入': { en: 'Folders cannot be added yet', de: 'Ordner können noch nicht hinzugefügt werden', ja: 'フォルダーはまだ追加できません', fr: 'Les dossiers ne peuvent pas encore être ajoutés', es: 'Aún no se pueden añadir carpetas', ko: '폴더는 아직 추가할 수 없어요' },
  '系统无法打开该目标': { en: 'The system could not open this', de: 'Das System konnte dies nicht öffnen', ja: 'システムで開けませんでした', fr: 'Le système n’a pas pu l’ouvrir', es: 'El sistema no pudo abrirlo', ko: '시스템에서 열지 못했어요' },
  '不允许访问本机或局域网地址': { en: 'Addresses on this computer or the local network are not allowed', de: 'Adressen dieses Computers oder des lokalen Netzes sind nicht erlaubt', ja: 'このコンピューターやローカルネットワークのアドレスにはアクセスできません', fr: 'Les adresses de cet ordinateur ou du réseau local ne sont pas autorisées', es: 'No se permiten direcciones de este equipo ni de la red local', ko: '이 컴퓨터나 로컬 네트워크 주소에는 접근할 수 없어요' },
  '为安全起见，不能打开程序或启动器文件': { en: 'For safety, programs and launcher files cannot be opened', de: 'Aus Sicherheitsgründen können Programme und Starterdateien nicht geöffnet werden', ja: '安全のため、プログラムやランチャーファイルは開けません', fr: 'Par sécurité, les programmes et lanceurs ne peuvent pas être ouverts', es: 'Por seguridad, no se pueden abrir programas ni lanzadores', ko: '안전을 위해 프로그램이나 실행기 파일은 열 수 없어요' },
  '仅能打开普通文件或文件夹': { en: 'Only regular files and folders can be opened', de: 'Nur normale Dateien und Ordner können geöffnet werden', ja: '通常のファイルとフォルダーのみ開けます', fr: 'Seuls les fichiers et dossiers ordinaires peuvent être ouverts', es: 'Solo se pueden abrir archivos y carpetas normales', ko: '일반 파일과 폴더만 열 수 있어요' },
};
